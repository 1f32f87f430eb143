import QtQuick
import EKyc

// The six boxes of the OTP code. Each box reports its text to the page state, which says
// which box takes the focus next; the boxes show the code the OTP state holds.
Row {
    id: row
    property var pageState: null

    spacing: 8

    function box(index) { return boxes.itemAt(index) }

    Repeater {
        id: boxes
        model: 6
        delegate: EKycOTPEditText {
            required property int index
            objectName: "otpBox" + index
            Component.onCompleted: {
                text = EKycOTPNotifier.otpDigits[index]
                if (index === 0)
                    forceActiveFocus()
            }
            onEdited: text => {
                const next = row.pageState.onBoxChanged(index, text)
                boxes.itemAt(next).forceActiveFocus()
            }
        }
    }

    // An emptied code (after a rejected step-one code) empties the boxes too, and the first
    // box takes the focus so that the new code is typed from the start.
    Connections {
        target: EKycOTPNotifier
        function onChanged() {
            const digits = EKycOTPNotifier.otpDigits
            let emptied = false
            for (let i = 0; i < boxes.count; ++i) {
                const item = boxes.itemAt(i)
                if (item && item.text !== digits[i]) {
                    item.text = digits[i]
                    emptied = emptied || digits[i] === ""
                }
            }
            if (emptied && EKycOTPNotifier.otp === "" && boxes.count > 0)
                boxes.itemAt(0).forceActiveFocus()
        }
    }
}
