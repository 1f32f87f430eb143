import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Address picker: province, then district, then ward, each from the searchable list, and a
// one-line street detail. It preselects provinceCode, districtCode and wardCode once, when it
// is first shown, and reports every pick; the page decides what to store and hands the stored
// street detail back as `address`.
Column {
    id: root
    property var provinces
    property string provinceCode: ""
    property string districtCode: ""
    property string wardCode: ""
    property string address: ""
    property bool isProvinceError: false
    property bool isDistrictError: false
    property bool isWardError: false
    property bool isAddressError: false
    // Names the boxes and the field after the picker ("home" gives homeProvinceBox,
    // homeDistrictBox, homeWardBox, homeAddressField), so that a page with two pickers can tell
    // them apart; without it they are provinceBox, districtBox, wardBox and addressField.
    property string namePrefix: ""
    readonly property alias selection: selection

    function partName(name) {
        return namePrefix === "" ? name : namePrefix + name.charAt(0).toUpperCase() + name.slice(1)
    }

    signal provinceChanged(var item)
    signal districtChanged(var item)
    signal wardChanged(var item)
    signal addressEdited(string text)
    signal addressFocusLost()

    EKycChooseAddressState {
        id: selection
        onProvincePicked: item => root.provinceChanged(item)
        onDistrictPicked: item => root.districtChanged(item)
        onWardPicked: item => root.wardChanged(item)
    }
    // The tree follows the page; the preselection is taken once.
    Binding {
        target: selection
        property: "provinces"
        value: root.provinces
    }
    Component.onCompleted: {
        selection.provinceCode = root.provinceCode
        selection.districtCode = root.districtCode
        selection.wardCode = root.wardCode
        selection.loadCity()
    }

    EKycPickerLabel {
        text: "Tỉnh/ Thành phố"
    }
    Item {
        width: 1
        height: 18
    }
    EKycPickerBox {
        objectName: root.partName("provinceBox")
        width: root.width
        text: selection.selectedProvinceName
        onTap: selection.tapProvince()
    }
    EKycPickerErrorLine {
        visible: root.isProvinceError
    }
    Item {
        width: 1
        height: 16
    }
    Row {
        width: root.width
        spacing: 16
        Column {
            width: (root.width - 16) / 2
            EKycPickerLabel {
                text: "Quận huyện"
            }
            Item {
                width: 1
                height: 18
            }
            EKycPickerBox {
                id: districtBox
                objectName: root.partName("districtBox")
                width: parent.width
                pairedHeight: wardBox.ownHeight
                text: selection.selectedDistrictName
                onTap: selection.tapDistrict()
            }
            EKycPickerErrorLine {
                blank: !root.isDistrictError
            }
        }
        Column {
            width: (root.width - 16) / 2
            EKycPickerLabel {
                text: "Phường xã"
            }
            Item {
                width: 1
                height: 18
            }
            EKycPickerBox {
                id: wardBox
                objectName: root.partName("wardBox")
                width: parent.width
                pairedHeight: districtBox.ownHeight
                text: selection.selectedWardName
                onTap: selection.tapWard()
            }
            EKycPickerErrorLine {
                blank: !root.isWardError
            }
        }
    }
    Item {
        width: 1
        height: 16
    }
    EKycPickerLabel {
        text: "Địa chỉ chi tiết"
    }
    Item {
        width: 1
        height: 11
    }
    EKycInputField {
        id: detail
        objectName: root.partName("addressField")
        width: root.width
        maximumLength: 70
        hintText: "Nhập địa chỉ chi tiết"
        text: root.address
        onTextEdited: root.addressEdited(text)
        onActiveFocusChanged: if (!activeFocus) root.addressFocusLost()
    }
    EKycPickerErrorLine {
        visible: root.isAddressError
    }
}
