import QtQuick
import EKyc

// Branch picker: province, then district, then bank branch, and the chosen branch's address
// under the boxes. It preselects its codes once, when it is first shown, and reports every pick.
Column {
    id: root
    property var provinces
    property string provinceCode: ""
    property string districtCode: ""
    property string branchCode: ""
    property bool isBranchError: false
    // Names the boxes after the picker ("deliveryBranch" gives deliveryBranchProvinceBox,
    // deliveryBranchDistrictBox and deliveryBranchBox); without it they are provinceBox,
    // districtBox and branchBox.
    property string namePrefix: ""
    readonly property alias selection: selection

    signal provinceChanged(var item)
    signal districtChanged(var item)
    signal branchChanged(var item, string address, string name)

    EKycChooseBranchState {
        id: selection
        onProvincePicked: item => root.provinceChanged(item)
        onDistrictPicked: item => root.districtChanged(item)
        onBranchPicked: (item, address, name) => root.branchChanged(item, address, name)
    }
    Binding {
        target: selection
        property: "provinces"
        value: root.provinces
    }
    Component.onCompleted: {
        selection.provinceCode = root.provinceCode
        selection.districtCode = root.districtCode
        selection.branchCode = root.branchCode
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
        objectName: root.namePrefix === "" ? "provinceBox" : root.namePrefix + "ProvinceBox"
        width: root.width
        text: selection.selectedProvinceName
        onTap: selection.tapProvince()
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
                objectName: root.namePrefix === "" ? "districtBox" : root.namePrefix + "DistrictBox"
                width: parent.width
                pairedHeight: branchBox.ownHeight
                text: selection.selectedDistrictName
                onTap: selection.tapDistrict()
            }
            EKycPickerErrorLine {
                blank: true
            }
        }
        Column {
            width: (root.width - 16) / 2
            EKycPickerLabel {
                text: "Chi nhánh"
            }
            Item {
                width: 1
                height: 18
            }
            EKycPickerBox {
                id: branchBox
                objectName: root.namePrefix === "" ? "branchBox" : root.namePrefix + "Box"
                width: parent.width
                pairedHeight: districtBox.ownHeight
                text: selection.selectedBranchName
                onTap: selection.tapBranch()
            }
            EKycPickerErrorLine {
                blank: !root.isBranchError
            }
        }
    }
    Column {
        visible: selection.selectedBranchAddress.length > 0
        Item {
            width: 1
            height: 16
        }
        EKycPickerLabel {
            width: EKycShell.platform.screenSize.width - 64
            text: "Địa chỉ chi tiết"
        }
        Item {
            width: 1
            height: 11
        }
        EKycMediumText {
            objectName: "branchAddress"
            width: EKycShell.platform.screenSize.width - 32
            text: selection.selectedBranchAddress
        }
    }
    Item {
        width: 1
        height: 11
    }
}
