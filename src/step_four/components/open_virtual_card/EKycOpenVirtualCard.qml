import QtQuick
import EKyc

// The virtual-card choice and the card's security question and answer.
Column {
    id: root
    readonly property var notifier: EKycStepFourNotifier
    // Bumped by the page on every change of the state: the answer is re-created from the request.
    property int generation: 0

    readonly property var questions: [{id: 0, label: "Họ và tên mẹ chủ thẻ", value: "SQM"},
                                      {id: 1, label: "Tên trường tiểu học của chủ thẻ", value: "SQS"}]
    // The drop-down shows the question the request will send: the lead's, the customer's pick,
    // or the first for a code it does not offer.
    readonly property int selectedQuestionIndex: {
        generation
        const stored = notifier.fourPointTwoValue("secretQuestion")
        for (let i = 0; i < questions.length; ++i)
            if (questions[i].value === stored)
                return i
        return 0
    }

    component ErrorText: Column {
        property string text
        visible: text !== ""
        width: root.width - 16
        x: 16
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: parent.text
            textFormat: Text.PlainText
            color: Theme.error
            font.family: Theme.fontMedium
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    EKycMediumText { x: 16; width: root.width - 16; wrapMode: Text.Wrap; text: "Tôi muốn nhận thêm thẻ phi vật lý (Thẻ ảo) không?" }
    Item { width: 1; height: 16 }
    EKycCheckedButtons {
        objectName: "virtualCardRow"
        x: 16
        width: root.width - 32
        buttonName: "virtualCard_"
        items: [{index: 0, name: "Có", tag: "true"}, {index: 1, name: "Không", tag: "false"}]
        selectedIndex: root.notifier.openVirtualCard
        // The row shows what the state took (nothing while the submit runs).
        onChanged: m => {
            root.notifier.chooseOpenVirtualCard(m.index)
            shownIndex = root.notifier.openVirtualCard
        }
    }
    ErrorText { objectName: "virtualCardError"; text: root.notifier.errorVirtualCard }
    Item { width: 1; height: 16 }
    EKycStepFourTitleWithCard { x: 16 }
    Item { width: 1; height: 16 }
    EKycMediumText { x: 16; text: "Lựa chọn câu hỏi bảo mật" }
    Item { width: 1; height: 16 }
    EKycDropDownButton {
        objectName: "questionDropDown"
        x: 16
        width: root.width - 16
        items: root.questions
        selectedIndex: root.selectedQuestionIndex
        onChanged: id => {
            if (id === undefined || id === null)
                return
            root.notifier.chooseFourPointTwoValue("secretQuestion", root.questions[id].value)
        }
    }
    Item { width: 1; height: 16 }
    EKycEditText {
        objectName: "answerField"
        x: 16
        width: root.width - 16
        visible: root.notifier.isFourPointTwoLoaded
        key: root.generation
        initialText: { root.generation; return root.notifier.isFourPointTwoLoaded ? root.notifier.fourPointTwoValue("answerQuestion") || "" : "" }
        maxLength: 35
        title: "Nhập câu trả lời"
        hintText: "Nhập thông tin"
        onCallback: text => root.notifier.setFourPointTwoValue("answerQuestion", text)
    }
    ErrorText { objectName: "answerError"; text: root.notifier.errorAnswer }
}
