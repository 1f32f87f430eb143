// What the simulated service answers on each path, and how each answer changes the lead.

#include "simulator_internal.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

namespace ekyc::sim {

namespace {

// The public prefix covers routes that need no bearer token, while routes under the private prefix
// must resolve a lead from the Authorization header in answer(). Handlers strip these prefixes and
// rebuild the full route so that the envelope's path field can be filled in.
constexpr auto publicApi = "user-api/lead-auth/public/api/";
constexpr auto privateApi = "user-api/lead-auth/private/api/";

// Json stores std::string, so every QString put into a reply goes through this UTF-8 conversion.
std::string text(const QString& value) {
    return value.toStdString();
}

// Builds the common reply shape. The path gets a leading slash prepended to the route, and each
// call draws a fresh random UUID, without braces, as requestId.
Json envelope(const QString& path, const char* status, const QString& code,
              const QString& message) {
    Json json;
    json["status"] = status;
    json["code"] = text(code);
    json["message"] = text(message);
    json["path"] = text(QLatin1Char('/') + path);
    json["requestId"] = text(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return json;
}

// The data key is left out entirely when data is null, which is the default. So callers such as
// un-selected/special-account reply with no data field, while an empty object would still be
// written.
Json success(const QString& path, const Json& data = Json()) {
    Json json = envelope(path, "SUCCESS", QStringLiteral("00"), QStringLiteral("Thành công"));
    if (!data.is_null())
        json["data"] = data;
    return json;
}

// Failure replies carry no data key, only the envelope with the given code and message.
Json fail(const QString& path, const QString& code, const QString& message) {
    return envelope(path, "FAIL", code, message);
}

// Returns an empty QString when the key is missing or its value is not a string. A numeric phone
// such as 912345678 therefore reads as empty, and callers cannot tell a missing value from a
// wrongly typed one.
QString field(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

// Parsing with exceptions disabled yields a discarded value on malformed input rather than
// throwing. That value, and any array or scalar body, falls back to an empty object, so later
// field() lookups simply find nothing.
Json parseBody(const QByteArray& body) {
    Json json = Json::parse(body.toStdString(), nullptr, false);
    return json.is_object() ? json : Json::object();
}

// Ten digits are required, starting with 0 and with a non-zero second digit. "0912345678" passes,
// while "0012345678" and "+84912345678" fail.
bool validPhone(const QString& phone) {
    static const QRegularExpression pattern(QStringLiteral("^0[1-9][0-9]{8}$"));
    return pattern.match(phone).hasMatch();
}

// Only exactly 9 or exactly 12 digits pass; a 10-digit number is refused.
bool validPid(const QString& pid) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{9}|[0-9]{12})$"));
    return pattern.match(pid).hasMatch();
}

// Why an OTP confirmation is refused, if it is.
std::optional<Json> otpRejection(const QString& route, const Json& body, const QString& session) {
    // The session is checked before the code. An empty session (an unknown phone, or one already
    // cleared after a successful confirmation) is refused with OTP-02 whatever OTP was sent, so
    // confirming a second time fails.
    if (session.isEmpty() || field(body, "sessionToConfirmed") != session)
        return fail(route, QStringLiteral("OTP-02"),
                    QStringLiteral("Phiên xác thực OTP không hợp lệ"));
    // The only accepted code is the fixed testOtp constant; any other value, or a missing one,
    // gives OTP-01.
    if (field(body, "otp") != QLatin1String(OnboardingSimulator::testOtp))
        return fail(route, QStringLiteral("OTP-01"),
                    QStringLiteral("Mã OTP không chính xác, vui lòng thử lại"));
    return std::nullopt;
}

// A boolean the module sent, or the fallback when it sent none (or null).
bool flag(const Json& body, const char* key, bool fallback) {
    // Values that are not booleans, such as the string "true" or the number 1, count as absent and
    // yield the fallback.
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

QString newSession() {
    // Id128 renders 32 hex digits with no braces or hyphens, so each session token is the first 20
    // of those hex characters.
    return QUuid::createUuid().toString(QUuid::Id128).left(20);
}

} // namespace

// Dispatch runs in a fixed order: page routes first, then the public register, update-phone and
// confirmOTP routes, then token-guarded private routes, then the province list, and a 404 for
// anything else.
OnboardingSimulator::Answer OnboardingSimulator::answer(const ReceivedRequest& request,
                                                        const QString& route) {
    Answer result;
    // These four routes answer with raw HTML or PNG instead of a JSON envelope. card/images sits
    // under the public prefix, but it is caught here before any public handling.
    if (route == QLatin1String("contract") || route == QLatin1String("tutorial") ||
        route == QLatin1String(publicApi) + QLatin1String("card/images") ||
        route == QLatin1String(OnboardingSimulator::hostLogoPath))
        return answerPage(request, route);

    // The body is parsed once and shared by every JSON route below.
    const Json body = parseBody(request.body);
    // Only public routes get a non-empty publicPath, so none of the public comparisons below can
    // match a private or static route. For example, "user-api/lead-auth/public/api/register"
    // becomes "register".
    const QString publicPath = route.startsWith(QLatin1String(publicApi))
                                   ? route.mid(qsizetype(strlen(publicApi)))
                                   : QString();

    // Both routes share the phone and pid validation and then the lead setup that follows the
    // branch.
    if (publicPath == QLatin1String("register") || publicPath == QLatin1String("update-phone")) {
        const QString phone = field(body, "phone");
        const QString pid = field(body, "pid");
        // One invalid field is enough to refuse the request with LEAD-400, before any lead is
        // looked at or changed.
        if (!validPhone(phone) || !validPid(pid)) {
            result.json = fail(route, QStringLiteral("LEAD-400"),
                               QStringLiteral("Thông tin đăng ký không hợp lệ"));
            return result;
        }
        if (publicPath == QLatin1String("update-phone")) {
            // The lead of this identity card moves to the new phone number.
            for (auto it = m_leads.begin(); it != m_leads.end(); ++it) {
                if (it->second.pid == pid && it->first != phone) {
                    Lead moved = it->second;
                    moved.phone = phone;
                    // The erase comes before the emplace, and the loop breaks right after, because
                    // the iterator is invalid once its entry has been erased.
                    m_leads.erase(it);
                    m_leads.emplace(phone, moved);
                    break;
                }
            }
        } else {
            // If this pid is already registered under another phone, the reply is LEAD-02 with
            // phoneInput set to the new phone and phoneDB set to the stored one. No token and no
            // session are issued, nothing is changed, and the envelope is built inline without
            // path or requestId.
            for (const auto& [otherPhone, other] : m_leads) {
                if (other.pid == pid && otherPhone != phone) {
                    const Json data = stepOneData(other, phone, otherPhone, {}, {}, {});
                    result.json = {{"status", "SUCCESS"},
                                   {"code", "LEAD-02"},
                                   {"message", "Số giấy tờ đã được đăng ký với số điện thoại khác"},
                                   {"data", data}};
                    return result;
                }
            }
        }
        Lead& lead = leadFor(phone, pid);
        lead.partnerCode = field(body, "partnerCode");
        lead.channel = field(body, "channel");
        // With LEAD-01 or LEAD-09 the jwt stays empty, and the client must call confirmOTP with
        // the session. Any other registerCode gets a token straight away.
        const bool needsOtp = lead.registerCode == QLatin1String("LEAD-01") ||
                              lead.registerCode == QLatin1String("LEAD-09");
        // A new session is issued on every registration, which invalidates any sessionToConfirmed
        // handed out earlier, because otpRejection compares against the current one.
        lead.session = newSession();
        const QString jwt = needsOtp ? QString() : newToken(lead);
        const Json data = stepOneData(lead, phone, phone, phone, jwt, lead.session);
        // The reply code echoes the lead's registerCode, and the message depends on whether an OTP
        // is pending.
        result.json = {{"status", "SUCCESS"},
                       {"code", text(lead.registerCode)},
                       {"message", needsOtp ? "Mã OTP đã được gửi" : "Thành công"},
                       {"data", data}};
        return result;
    }

    if (publicPath == QLatin1String("confirmOTP")) {
        const QString phone = field(body, "phone");
        auto it = m_leads.find(phone);
        // An unknown phone passes an empty session, so otpRejection refuses the request before
        // `it` is ever dereferenced below.
        auto rejection =
            otpRejection(route, body, it == m_leads.end() ? QString() : it->second.session);
        if (rejection) {
            result.json = std::move(*rejection);
            return result;
        }
        Lead& lead = it->second;
        Json data;
        // The id is set first, and update() then merges in the step-one keys.
        data["id"] = lead.id;
        // leadByToken later resolves private requests and the contract page through this token.
        const QString jwt = newToken(lead);
        data.update(stepOneData(lead, lead.phone, lead.phone, lead.phone, jwt, lead.session));
        // Clearing the session after success makes a replay of the same confirmation fail with
        // OTP-02.
        lead.session.clear();
        result.json = success(route, data);
        return result;
    }

    if (route.startsWith(QLatin1String(privateApi))) {
        // A missing or unknown token gives HTTP 401 with AUTH-401, before any private handler
        // runs.
        Lead* lead = leadByToken(request.header("Authorization"));
        if (!lead) {
            result.status = 401;
            result.json = fail(route, QStringLiteral("AUTH-401"),
                               QStringLiteral("Phiên làm việc đã hết hạn"));
            return result;
        }
        const QString privatePath = route.mid(qsizetype(strlen(privateApi)));
        // Paths under pid/ are file uploads; everything else goes to answerPrivate. Both get the
        // path with the private prefix already stripped.
        if (privatePath.startsWith(QLatin1String("pid/")))
            return answerUpload(request, privatePath, *lead);
        return answerPrivate(request, privatePath, *lead);
    }

    if (route == QLatin1String("user-api/static/province/find-all")) {
        // Only the exact value "true" limits the list to provinces with branches. Any other value,
        // or none at all, returns the full list.
        const bool withBranches =
            QUrlQuery(request.query).queryItemValue(QStringLiteral("hasBranch")) ==
            QLatin1String("true");
        Json json;
        json["status"] = "SUCCESS";
        json["code"] = "00";
        json["message"] = "Thành công";
        json["data"] = provinces(withBranches);
        result.json = json;
        return result;
    }

    return notFound(route);
}

// Each path reads or rewrites the lead. lastStep advances to "2-0" on account choice, "3-x" on
// uploads, "4-1" and "4-2" on the two forms, and "5-0" on final confirmation. No handler checks
// the current lastStep, so calls in any order are accepted.
OnboardingSimulator::Answer OnboardingSimulator::answerPrivate(const ReceivedRequest& request,
                                                               const QString& path, Lead& lead) {
    const QString route = QLatin1String(privateApi) + path;
    const Json body = parseBody(request.body);
    Answer result;

    if (path == QLatin1String("search/special-account")) {
        // Each label maps to an inclusive range of groups.
        static const QHash<QString, std::pair<int, int>> ranges{
            {QStringLiteral("3-6"), {3, 6}},
            {QStringLiteral("7-9"), {7, 9}},
            {QStringLiteral("10-12"), {10, 12}},
            {QStringLiteral("13-15"), {13, 15}}};
        const QString suffix = field(body, "suffix");
        // An unknown or missing range label gives the empty interval {0,-1}. Every group then gets
        // an empty array, but all keys from vip3 to vip15 are still present.
        const auto range = ranges.value(field(body, "range"), {0, -1});
        Json data = Json::object();
        for (int group = 3; group <= 15; ++group) {
            Json items = Json::array();
            // Items are produced only for groups inside the range, with a non-empty suffix no
            // longer than the group number.
            if (group >= range.first && group <= range.second && !suffix.isEmpty() &&
                suffix.size() <= group) {
                for (int i = 0; i < 2; ++i) {
                    // 12-digit account numbers ending in the wanted digits.
                    QString account = QStringLiteral("%1%2").arg(19 + group).arg(i);
                    // Worked example: with group 7, i 0 and suffix "6789", the prefix "260" is
                    // padded with '8' to 8 characters, giving "26088888", and then the suffix is
                    // appended, giving "260888886789".
                    account = account.leftJustified(12 - suffix.size(), u'8') + suffix;
                    Json item;
                    item["account"] = text(account);
                    // The first item is free online, and the second costs group×100000. For group
                    // 7 that is "700000" online, "1050000" offline and a vatAmount of 70000.0.
                    // Fees are strings while vatAmount is a number.
                    item["onlineFeeAmount"] = i == 0 ? "0" : text(QString::number(group * 100000));
                    item["offlineFeeAmount"] = text(QString::number(group * 150000));
                    item["feeCurrency"] = "VND";
                    item["vatAmount"] = i == 0 ? 0.0 : group * 10000.0;
                    item["vipCode"] = text(QStringLiteral("VIP%1").arg(group));
                    items.push_back(item);
                }
            }
            data[text(QStringLiteral("vip%1").arg(group))] = items;
        }
        result.json = success(route, data);
        return result;
    }
    if (path == QLatin1String("select/special-account")) {
        // The number is stored as sent, which is empty when missing. Only a boolean true isPhone
        // makes the online fee "0"; a missing or non-boolean flag charges "500000".
        lead.accountNumber = field(body, "accountNumber");
        const auto isPhone = body.find("isPhone");
        if (isPhone != body.end() && isPhone->is_boolean() && isPhone->get<bool>())
            lead.onlineFee = QStringLiteral("0");
        else
            lead.onlineFee = QStringLiteral("500000");
        lead.lastStep = QStringLiteral("2-0");
        Json data;
        data["id"] = lead.id;
        data["accountNumber"] = text(lead.accountNumber);
        data["status"] = "SELECTED";
        // createdDate and updatedDate carry the same current UTC timestamp in ISO form.
        data["createdDate"] = text(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        data["updatedDate"] = data["createdDate"];
        // alCode is "AL" followed by the lead id, so id 42 gives "AL42".
        data["alCode"] = text(QStringLiteral("AL%1").arg(lead.id));
        result.json = success(route, data);
        return result;
    }
    if (path == QLatin1String("un-selected/special-account")) {
        // Dropping the first character turns phone "0912345678" into account "912345678", and the
        // online fee becomes free.
        lead.accountNumber = lead.phone.mid(1);
        lead.onlineFee = QStringLiteral("0");
        lead.lastStep = QStringLiteral("2-0");
        result.json = success(route);
        return result;
    }
    if (path == QLatin1String("get-lead") || path == QLatin1String("leadInfo")) {
        // One handler serves both routes. leadInfo adds step, KYC, service and fee fields, while
        // get-lead adds channel, sale and citizenship fields.
        const bool full = path == QLatin1String("leadInfo");
        const Json& p = lead.personal;
        // A missing, non-string or empty personal value falls back to the default, so a client
        // that sends "" still sees the default.
        auto personal = [&](const char* key, const char* fallback) {
            const QString value = field(p, key);
            return value.isEmpty() ? std::string(fallback) : text(value);
        };
        Json data;
        // The id's type differs by route: leadInfo sends a string such as "42", and get-lead sends
        // the number 42.
        if (full)
            data["id"] = text(QString::number(lead.id));
        else
            data["id"] = lead.id;
        data["lastStepName"] = "";
        if (full)
            data["lastStepCode"] = text(lead.lastStep);
        data["type"] = text(lead.type);
        if (!full)
            data["channel"] = text(lead.channel);
        // isEtb is the string "false", while most other flags in this reply are booleans.
        data["isEtb"] = "false";
        if (!full)
            data["daoSale"] = "";
        if (!full)
            data["t24FullName"] = "NGUYEN VAN AN";
        data["status"] = "PROCESSING";
        if (full) {
            data["kycStatus"] = "PASSED";
            data["kycStatusCreateDate"] = "";
            data["kss1Status"] = "";
            data["kss2Status"] = "";
        }
        data["phone"] = text(lead.phone);
        data["pid"] = text(lead.pid);
        data["email"] = "";
        data["dob"] = "01/01/1990";
        data["gender"] = personal("gender", "1");
        data["fullName"] = "NGUYỄN VĂN AN";
        data["residentialAddress"] = personal("residentialAddress", "12 Phố Hàng Bạc");
        data["residentialWard"] = personal("residentialWard", "Phường Hàng Bạc");
        data["residentialWardCode"] = personal("residentialWardCode", "00037");
        data["residentialDistrict"] = personal("residentialDistrict", "Quận Hoàn Kiếm");
        data["residentialDistrictCode"] = personal("residentialDistrictCode", "002");
        data["residentialProvince"] = personal("residentialProvince", "Thành phố Hà Nội");
        data["residentialProvinceCode"] = personal("residentialProvinceCode", "01");
        data["currentAddress"] = personal("currentAddress", "");
        data["currentWard"] = personal("currentWard", "");
        data["currentWardCode"] = personal("currentWardCode", "");
        data["currentDistrict"] = personal("currentDistrict", "");
        data["currentDistrictCode"] = personal("currentDistrictCode", "");
        data["currentProvince"] = personal("currentProvince", "");
        data["currentProvinceCode"] = personal("currentProvinceCode", "");
        if (!full) {
            data["isUSCitizen"] = flag(p, "isUSCitizen", false);
            // The missing-flag default for isUseCurAddress is true here but false in the leadInfo
            // branch below.
            data["isUseCurAddress"] = flag(p, "isUseCurAddress", true);
            data["uses"] = personal("uses", "");
        }
        data["createdDate"] = "2026-12-12T08:00:00";
        data["updatedDate"] = "2026-12-12T08:00:00";
        if (full) {
            const Json& s = lead.services;
            auto service = [&](const char* key, const char* fallback) {
                const QString value = field(s, key);
                return value.isEmpty() ? std::string(fallback) : text(value);
            };
            // chosen returns the stored boolean, or JSON null when the key is absent or not a
            // boolean, so the client sees null rather than false.
            auto chosen = [&](const char* key) {
                const auto it = s.find(key);
                return it != s.end() && it->is_boolean() ? *it : Json();
            };
            data["accountNumber"] = text(lead.accountNumber);
            data["caStatus"] = "";
            data["alCode"] = text(QStringLiteral("AL%1").arg(lead.id));
            data["receiveAtHomeProvince"] = service("receiveAtHomeProvince", "");
            data["receiveAtHomeProvinceCode"] = service("receiveAtHomeProvinceCode", "");
            data["receiveAtHomeDistrict"] = service("receiveAtHomeDistrict", "");
            data["receiveAtHomeDistrictCode"] = service("receiveAtHomeDistrictCode", "");
            data["receiveAtHomeWards"] = service("receiveAtHomeWards", "");
            data["receiveAtHomeWardsCode"] = service("receiveAtHomeWardsCode", "");
            data["receiveAtHomeDetail"] = service("receiveAtHomeDetail", "");
            data["receiveCardBranchCode"] = service("receiveCardBranchCode", "");
            data["isRegisterCard"] = chosen("isRegisterCard");
            data["isReceiveAtHome"] = chosen("isReceiveAtHome");
            data["cardRegister"] = service("cardRegister", "");
            data["userNameRegisterQel"] = service("userNameRegisterQel", "");
            data["emailRegisterQel"] = service("emailRegisterQel", "");
            data["daoCode"] = service("daoCode", "");
            data["introducer"] = "";
            // An unanswered secret question reads back as "SQM".
            data["secretQuestion"] = service("secretQuestion", "SQM");
            data["answerQuestion"] = service("answerQuestion", "");
            data["isDAXEmailExist"] = "false";
            data["isDAXUserNamelExist"] = false;
            data["isCanRegisterCardVirtual"] = true;
            data["nameInCard"] = "NGUYEN VAN AN";
            data["isRegisterCardVirtual"] = chosen("isRegisterCardVirtual");
            // This reflects whichever of select or un-select ran last.
            data["onlineFeeAmount"] = text(lead.onlineFee);
            data["feeCurrency"] = "VND";
            data["uses"] = personal("uses", "");
            data["receiveCardBranchProvince"] = service("receiveCardBranchProvince", "");
            data["receiveCardBranchProvinceCode"] = service("receiveCardBranchProvinceCode", "");
            data["receiveCardBranchDistrict"] = service("receiveCardBranchDistrict", "");
            data["receiveCardBranchDistrictCode"] = service("receiveCardBranchDistrictCode", "");
            data["receiveCardBranchName"] = service("receiveCardBranchName", "");
            data["receiveCardBranchAddress"] = service("receiveCardBranchAddress", "");
            data["companyCif"] = "";
            data["isUseCurAddress"] = flag(p, "isUseCurAddress", false);
        }
        data["pidIssueDate"] = "01/01/2021";
        data["pidIssueLoc"] = "Cục Cảnh sát quản lý hành chính về trật tự xã hội";
        result.json = success(route, data);
        return result;
    }
    if (path == QLatin1String("daoInfo")) {
        // FullyDecoded turns percent-escapes in daoNumber back into plain characters before the
        // lookup.
        const QString code = QUrlQuery(request.query)
                                 .queryItemValue(QStringLiteral("daoNumber"), QUrl::FullyDecoded);
        // An unknown code still gives SUCCESS, with an empty object as data.
        result.json = success(route, referralHolder(code));
        return result;
    }
    if (path == QLatin1String("cardInfo")) {
        result.json = success(route, cardProducts());
        return result;
    }
    if (path == QLatin1String("additional/information")) {
        // The whole body replaces the stored personal data, so fields a later submission omits are
        // lost. get-lead and leadInfo read from it.
        lead.personal = body;
        lead.lastStep = QStringLiteral("4-1");
        result.json = success(route);
        return result;
    }
    if (path == QLatin1String("stepFourSubmit")) {
        // The body replaces the stored service choices, which leadInfo and the final confirmOTP
        // read back.
        lead.services = body;
        lead.lastStep = QStringLiteral("4-2");
        result.json = success(route);
        return result;
    }
    if (path == QLatin1String("registerOTP")) {
        // The final OTP uses its own session, separate from lead.session used by the public
        // confirmOTP. Every call replaces the previous one.
        lead.finalSession = newSession();
        const Json data =
            stepOneData(lead, lead.phone, lead.phone, lead.phone, {}, lead.finalSession);
        result.json = {{"status", "SUCCESS"},
                       {"code", "LEAD-01"},
                       {"message", "Mã OTP đã được gửi"},
                       {"data", data}};
        return result;
    }
    if (path == QLatin1String("confirmOTP")) {
        // The check runs against finalSession, so an empty finalSession, for example after a
        // successful confirmation, is refused with OTP-02.
        if (auto rejection = otpRejection(route, body, lead.finalSession)) {
            result.json = std::move(*rejection);
            return result;
        }
        const Json& s = lead.services;
        const QString userName = field(s, "userNameRegisterQel");
        // Home delivery counts as chosen unless the services say false, which controls whether
        // addressReceiveCard is filled.
        const bool atHome = flag(s, "isReceiveAtHome", true);
        Json data;
        data["code"] = "00";
        data["message"] = "Mở tài khoản thành công";
        data["status"] = "SUCCESS";
        // The cif is "10" plus the id zero-padded to six digits, so id 42 gives "10000042".
        data["cif"] = text(QStringLiteral("10%1").arg(lead.id, 6, 10, QLatin1Char('0')));
        // Without a selected account, the phone minus its first character is used, matching the
        // un-select handler.
        data["accountNumber"] =
            text(lead.accountNumber.isEmpty() ? lead.phone.mid(1) : lead.accountNumber);
        // A masked card number appears only when the services register a card with a boolean true.
        data["debitCardNumber"] = flag(s, "isRegisterCard", false) ? "9704********1234" : "";
        // Without a chosen user name, the lead's phone is used.
        data["vazUserName"] = text(userName.isEmpty() ? lead.phone : userName);
        data["vazReason"] = "";
        data["fee"] = text(lead.onlineFee);
        data["registerFATCAStatus"] = "SUCCESS";
        data["updateCifStatus"] = "SUCCESS";
        data["vazStatus"] = "SUCCESS";
        data["van"] = "";
        data["holdStatus"] = "";
        data["timeOfHolding"] = "";
        data["accountNumberTransactionId"] = text(QStringLiteral("FT26346%1").arg(lead.id));
        data["sessionId"] = text(lead.finalSession);
        data["fullName"] = "NGUYỄN VĂN AN";
        data["cardName"] = text(cardDisplayName(field(s, "cardRegister")));
        data["addressBranch"] = text(field(s, "receiveCardBranchAddress"));
        data["addressReceiveCard"] = atHome ? text(field(s, "receiveAtHomeDetail")) : std::string();
        // The reply is kept on the lead. finalSession is then cleared, so a repeated confirmation
        // fails, and the step moves to "5-0".
        lead.finalResult = data;
        lead.finalSession.clear();
        lead.lastStep = QStringLiteral("5-0");
        result.json = success(route, data);
        return result;
    }

    return notFound(route);
}

OnboardingSimulator::Answer OnboardingSimulator::answerUpload(const ReceivedRequest& request,
                                                              const QString& path, Lead& lead) {
    const QString route = QLatin1String(privateApi) + path;
    // Each upload path expects one part with field name "file" and exactly this file name.
    static const QHash<QString, QByteArray> expectedFile{
        {QStringLiteral("pid/front"), "front.jpeg"},
        {QStringLiteral("pid/back"), "back.jpeg"},
        {QStringLiteral("pid/liveness"), "liveness.mp4"}};
    Answer result;
    // Other pid/ paths get a 404 before anything is recorded.
    if (!expectedFile.contains(path)) {
        return notFound(route);
    }
    // When parsing fails, the part count and part fields keep their default values in the record.
    const auto parts = parseMultipart(request.header("Content-Type"), request.body);
    ReceivedUpload upload;
    upload.path = route;
    upload.phone = lead.phone;
    if (parts) {
        upload.partCount = int(parts->size());
        if (!parts->isEmpty()) {
            upload.fieldName = parts->first().name;
            upload.fileName = parts->first().fileName;
            upload.contentType = parts->first().contentType;
            upload.bytes = parts->first().body;
        }
    }
    // Every attempt is recorded before validation, including rejected ones, together with the
    // first part's name, file name, type and bytes.
    m_uploads.append(upload);

    // Rejection follows a failed parse, any part count other than one, the wrong field or file
    // name, or an empty body. A request with two parts is refused even though its first part was
    // recorded.
    if (!parts || upload.partCount != 1 || upload.fieldName != "file" ||
        upload.fileName != expectedFile.value(path) || upload.bytes.isEmpty()) {
        result.json = fail(route, QStringLiteral("FILE-400"),
                           QStringLiteral("Tệp tải lên không hợp lệ, vui lòng thử lại"));
        return result;
    }

    Json data;
    // The front side returns fixed card data carrying the lead's own pid and phone. The back and
    // liveness uploads only move lastStep on; the upload order is not checked.
    if (path == QLatin1String("pid/front")) {
        data["pid"] = text(lead.pid);
        data["name"] = "NGUYỄN VĂN AN";
        data["dob"] = "01/01/1990";
        data["address"] = "12 Phố Hàng Bạc, Phường Hàng Bạc, Quận Hoàn Kiếm, Hà Nội";
        data["code"] = 0;
        data["croppedImage"] = "";
        data["doe"] = "01/01/2035";
        data["home"] = "Xã Đông Hội, Huyện Đông Anh, Hà Nội";
        data["message"] = "";
        data["nationality"] = "Việt Nam";
        data["phone"] = text(lead.phone);
        data["requestId"] = text(QUuid::createUuid().toString(QUuid::WithoutBraces));
        data["residentialDistrict"] = "Quận Hoàn Kiếm";
        data["residentialDistrictCode"] = "002";
        data["residentialProvince"] = "Thành phố Hà Nội";
        data["residentialProvinceCode"] = "01";
        data["residentialStreet"] = "12 Phố Hàng Bạc";
        data["residentialWard"] = "Phường Hàng Bạc";
        data["residentialWardCode"] = "00037";
        // A fresh sessionId is drawn on each front upload and is not stored on the lead.
        data["sessionId"] = text(newSession());
        data["sex"] = "Nam";
        data["type"] = "new_front";
        data["typeNew"] = "cccd_chip_front";
        lead.lastStep = QStringLiteral("3-1");
    } else if (path == QLatin1String("pid/back")) {
        data["issueDate"] = "01/01/2021";
        data["issueLoc"] = "Cục Cảnh sát quản lý hành chính về trật tự xã hội";
        data["type"] = "new_back";
        lead.lastStep = QStringLiteral("3-2");
    } else {
        data["issueDate"] = "01/01/2021";
        data["issueLoc"] = "Cục Cảnh sát quản lý hành chính về trật tự xã hội";
        lead.lastStep = QStringLiteral("3-3");
    }
    result.json = success(route, data);
    return result;
}

OnboardingSimulator::Answer OnboardingSimulator::answerPage(const ReceivedRequest& request,
                                                            const QString& route) {
    Answer result;
    // HTML is the default, and the two image branches below overwrite it with PNG.
    result.contentType = "text/html; charset=utf-8";
    auto page = [](const QString& title, const QString& content) {
        // The title fills both the <title> and the <h1> through the repeated %1.
        return QStringLiteral("<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\">"
                              "<title>%1</title></head><body><h1>%1</h1><p>%2</p></body></html>")
            .arg(title, content)
            .toUtf8();
    };
    const QUrlQuery query(request.query);
    if (route == QLatin1String("contract")) {
        const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        // Prefixing "Bearer " lets the query token go through the same lookup as the Authorization
        // header. An unknown token yields an HTML page with HTTP 401.
        Lead* lead = leadByToken("Bearer " + token.toUtf8());
        if (!lead) {
            result.status = 401;
            result.raw = page(QStringLiteral("Phiên làm việc đã hết hạn"),
                              QStringLiteral("Vui lòng đăng nhập lại."));
        } else {
            result.raw = page(QStringLiteral("Hợp đồng mở tài khoản"),
                              QStringLiteral("Hợp đồng của khách hàng %1.").arg(lead->phone));
        }
    } else if (route == QLatin1String("tutorial")) {
        result.raw = page(QStringLiteral("Hướng dẫn mở tài khoản"),
                          QStringLiteral("Các bước mở tài khoản trực tuyến."));
    } else if (route == QLatin1String(OnboardingSimulator::hostLogoPath)) {
        // The logo bytes are read from the Qt resource system.
        QFile logo(QStringLiteral(":/onboarding_simulator/talvik_logo.png"));
        logo.open(QIODevice::ReadOnly);
        result.contentType = "image/png";
        result.raw = logo.readAll();
    } else {
        // The remaining route is card/images, whose picture depends on the fileName query value.
        result.contentType = "image/png";
        result.raw =
            cardPicture(query.queryItemValue(QStringLiteral("fileName"), QUrl::FullyDecoded));
    }
    return result;
}

// Unknown routes get both HTTP 404 and a FAIL envelope whose code is "404".
OnboardingSimulator::Answer OnboardingSimulator::notFound(const QString& route) {
    Answer result;
    result.status = 404;
    result.json = fail(route, QStringLiteral("404"), QStringLiteral("Không tìm thấy"));
    return result;
}

// The three phone fields let a reply distinguish the phone typed in from the phone on record. For
// example, LEAD-02 sends the new phone as phoneInput and the stored one as phoneDB. showData is
// false in this payload.
Json OnboardingSimulator::stepOneData(const Lead& lead, const QString& phoneInput,
                                      const QString& phoneDB, const QString& phoneT24,
                                      const QString& jwt, const QString& session) {
    Json data;
    data["jwt"] = text(jwt);
    data["sessionToConfirmed"] = text(session);
    data["phoneInput"] = text(phoneInput);
    data["phoneDB"] = text(phoneDB);
    data["phoneT24"] = text(phoneT24);
    data["lastStep"] = text(lead.lastStep);
    data["type"] = text(lead.type);
    data["showData"] = false;
    return data;
}

// The data is fixed: two cities, each with branches, plus a third province that has none, which is
// only included when withBranchesOnly is false.
Json provinces(bool withBranchesOnly) {
    auto ward = [](const char* name, const char* code) {
        return Json{
            {"wardName", name}, {"wardCode", code}, {"wardType", "Phường"}, {"wardId", code}};
    };
    auto branch = [](const char* name, const char* code, const char* address) {
        return Json{{"branchName", name},
                    {"branchCode", code},
                    {"branchType", "CN"},
                    {"branchAddress", address}};
    };
    auto district = [](const char* name, const char* code, Json wards, Json branches) {
        return Json{{"districtName", name},
                    {"districtCode", code},
                    {"districtType", "Quận"},
                    {"wardsInfos", std::move(wards)},
                    {"branchInfos", std::move(branches)}};
    };
    auto province = [](const char* name, const char* code, Json districts, Json branches) {
        return Json{{"provinceName", name},
                    {"provinceCode", code},
                    {"provinceType", "Thành phố"},
                    {"districtsInfos", std::move(districts)},
                    {"branchInfos", std::move(branches)}};
    };
    // The same branch objects appear both under their district and in their province's branch
    // list.
    const Json hoanKiem =
        branch("Chi nhánh Hoàn Kiếm", "VN0010002", "25 Phố Lý Thường Kiệt, Hoàn Kiếm, Hà Nội");
    const Json baDinh = branch("Chi nhánh Ba Đình", "VN0010001", "8 Phố Đội Cấn, Ba Đình, Hà Nội");
    const Json benThanh =
        branch("Chi nhánh Bến Thành", "VN0790001", "39 Đường Lê Duẩn, Quận 1, TP. Hồ Chí Minh");
    Json list = Json::array();
    list.push_back(province("Thành phố Hà Nội", "01",
                            Json::array({district("Quận Ba Đình", "001",
                                                  Json::array({ward("Phường Phúc Xá", "00001"),
                                                               ward("Phường Trúc Bạch", "00004")}),
                                                  Json::array({baDinh})),
                                         district("Quận Hoàn Kiếm", "002",
                                                  Json::array({ward("Phường Hàng Bạc", "00037"),
                                                               ward("Phường Hàng Bồ", "00040")}),
                                                  Json::array({hoanKiem}))}),
                            Json::array({baDinh, hoanKiem})));
    list.push_back(province("Thành phố Hồ Chí Minh", "79",
                            Json::array({district("Quận 1", "760",
                                                  Json::array({ward("Phường Bến Nghé", "26740"),
                                                               ward("Phường Đa Kao", "26734")}),
                                                  Json::array({benThanh}))}),
                            Json::array({benThanh})));
    if (!withBranchesOnly) {
        list.push_back(
            province("Tỉnh Cao Bằng", "04",
                     Json::array({district("Thành phố Cao Bằng", "040",
                                           Json::array({ward("Phường Sông Hiến", "01273")}),
                                           Json::array())}),
                     Json::array()));
    }
    return Json{{"provinceInfos", list}};
}

// cardDisplayName derives its titles from this list, so adding a card here also makes its title
// available in the final confirmation.
Json cardProducts() {
    auto card = [](const char* type, const char* title, const char* image, const char* fee) {
        Json benefits = Json::object();
        benefits["title"] = "Ưu đãi";
        benefits["content"] =
            Json::array({"Miễn phí phát hành thẻ", "Hoàn tiền khi thanh toán trực tuyến"});
        Json yearly = Json::object();
        yearly["title"] = "Phí thường niên";
        yearly["content"] = Json::array({fee});
        return Json{
            {"descriptionNew", Json::array({benefits, yearly})},
            {"cardType", type},
            {"title", title},
            {"subTitle", "Thẻ ghi nợ nội địa"},
            {"urlImg", image},
            {"description", Json::array({"Rút tiền tại mọi ATM", "Thanh toán không tiếp xúc"})},
            {"subTitleNewCard", "Thẻ mới"},
            {"descriptionInfoCard", "Thẻ được giao trong 7 ngày làm việc"},
            {"subTitleInfoCard", "Thông tin thẻ"},
            {"instructionLink", ""}};
    };
    return Json{
        {"cards",
         Json::array(
             {card("DEBIT_CLASSIC", "Thẻ ghi nợ Classic", "classic.png", "Miễn phí"),
              card("DEBIT_PLATINUM", "Thẻ ghi nợ Platinum", "platinum.png", "200.000 VND")})}};
}

// The product list is rebuilt on each call and searched by exact, case-sensitive card type.
QString cardDisplayName(const QString& cardType) {
    const Json products = cardProducts();
    for (const Json& card : products.at("cards")) {
        if (card.at("cardType").get<std::string>() == cardType.toStdString())
            return QString::fromStdString(card.at("title").get<std::string>());
    }
    return cardType; // a card the service does not offer keeps the name it was sent with
}

// Only these two codes are recognised. The name depends on which one matched, and id is the code
// converted to an integer.
Json referralHolder(const QString& code) {
    if (code == QLatin1String("12345") || code == QLatin1String("19655")) {
        const bool partner = code == QLatin1String("19655");
        return Json{{"id", code.toInt()},
                    {"name", partner ? "Kênh đối tác" : "Trần Thị Bình"},
                    {"area", "Hà Nội"},
                    {"deliveryPoint", "Chi nhánh Hoàn Kiếm"},
                    {"deptLevel", "2"},
                    {"deptParent", "VN0010002"},
                    {"misId", text(QStringLiteral("MIS%1").arg(code))},
                    {"HHCompany", ""},
                    {"HHBName", ""},
                    {"LDCoCode", "VN0010002"}};
    }
    return Json::object(); // a code that matches no one: an empty payload
}

// Renders a 320×200 card. The fill is grey when fileName contains "platinum" (case-sensitive) and
// green otherwise, including for an empty name.
QByteArray cardPicture(const QString& fileName) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(fileName.contains(QLatin1String("platinum")) ? QColor(0x5c, 0x5c, 0x66)
                                                            : QColor(0x0b, 0x7a, 0x4b));
    QPainter painter(&image);
    // painter.end() finishes drawing before the image is encoded.
    painter.fillRect(QRect(24, 70, 48, 36), QColor(0xd4, 0xaf, 0x37)); // the chip
    painter.end();
    QByteArray bytes;
    // The buffer writes the encoded PNG straight into bytes, which is returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace ekyc::sim
