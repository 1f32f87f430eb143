#pragma once

// The call rule shared by the per-step wrappers: send through the service client, then decode
// a 200 answer into the result model, or show the generic text as a normal toast and fail with
// it. Errors of the service client (transport, undecodable body) pass through unchanged. Like the
// service client, a call shows no toast once the page that sent it no longer concerns the
// customer.

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/models/json_fields.h"
#include "helpers/sending_page.h"
#include "helpers/toast_helper.h"

#include <optional>

namespace ekyc::service_call {

template <class Model> Model decodeOrFail(const HttpAnswer& answer, const SendingPage& sender) {
    if (answer.statusCode != 200) {
        if (sender.concernsCustomer())
            ToastHelper::show(ApiHelper::genericErrorText());
        throw ServiceCallError(answer.statusCode, ApiHelper::genericErrorText());
    }
    return decodeAnswer<Model>(answer.body);
}

// Parameters are taken by value: the caller's arguments may be gone once the coroutine
// suspends. Temporaries stay out of co_await expressions: GCC 12 destroys the temporary made
// by a conditional operator (a ? QString(..) : QString(..)) inside one twice, which corrupts
// the heap; compute such values into a local first.
template <class Model>
QCoro::Task<Model> post(QString path, std::optional<QString> body = std::nullopt) {
    const SendingPage sender = SendingPage::current();
    const ApiHelper api;
    QCoro::Task<HttpAnswer> call = api.post(path, body);
    const HttpAnswer answer = co_await std::move(call);
    co_return decodeOrFail<Model>(answer, sender);
}

enum class Print { Answer, RequestOnly };

inline QCoro::Task<HttpAnswer> startGet(const QString& path, Print print) {
    if (print == Print::Answer)
        return ApiHelper().get(path);
    return ApiHelper().getNoLog(path);
}

template <class Model> QCoro::Task<Model> get(QString path, Print print = Print::Answer) {
    const SendingPage sender = SendingPage::current();
    QCoro::Task<HttpAnswer> call = startGet(path, print);
    const HttpAnswer answer = co_await std::move(call);
    co_return decodeOrFail<Model>(answer, sender);
}

} // namespace ekyc::service_call
