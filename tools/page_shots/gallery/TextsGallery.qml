import QtQuick
import EKyc

GalleryPage {
    title: "EKycMediumText, EKycLabelInfo, EKycLabelInfoCMND, EKycDashedSeperator"

    GallerySection {
        caption: "EKycMediumText: 14/400, 12/600, 16/700, 18 italic centred"
        Column {
            x: 16; width: parent.width - 32
            spacing: 6
            EKycMediumText { width: parent.width; text: "Nhập số điện thoại"; fontSize: 14 }
            EKycMediumText { width: parent.width; text: "Chọn độ dài số tài khoản"; fontSize: 12; fontWeight: Font.DemiBold }
            EKycMediumText { width: parent.width; text: "Xác nhận thông tin"; fontSize: 16; fontWeight: Font.Bold }
            EKycMediumText {
                width: parent.width; text: "Đăng ký thành công"; fontSize: 18
                fontStyle: EKycMediumText.Italic; textAlign: Text.AlignHCenter
            }
        }
    }
    GallerySection {
        caption: "EKycLabelInfo"
        Column {
            x: 16; width: parent.width - 32
            spacing: 16
            EKycLabelInfo { label: "Họ và tên"; value: "NGUYỄN THỊ HƯƠNG GIANG" }
            EKycLabelInfo { label: "Ngày sinh"; value: "01/01/1990"; valueColor: Theme.themeColor }
        }
    }
    GallerySection {
        caption: "EKycLabelInfoCMND, a long place wraps"
        EKycLabelInfoCMND {
            x: 16
            label: "Nơi cấp"
            value: "Cục Cảnh sát quản lý hành chính về trật tự xã hội, Bộ Công an"
        }
    }
    GallerySection {
        caption: "EKycDashedSeperator, 358 wide"
        EKycDashedSeperator { x: 16; width: parent.width - 32; height: 1; color: Theme.separator }
    }
    GallerySection {
        caption: "amounts"
        Column {
            x: 16; width: parent.width - 32
            EKycMediumText { text: ComponentRules.formatAmount("0", "VND") }
            EKycMediumText { text: ComponentRules.formatAmount("1500000", "VND") }
            EKycMediumText { text: ComponentRules.formatListPrice("0", "VND") }
        }
    }
}
