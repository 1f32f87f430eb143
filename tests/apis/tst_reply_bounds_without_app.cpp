#include "apis/reply_bounds.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>

// The bounds of a reply are made and ended on whatever thread reads it, also when there is no
// application: not yet made, or ended while a reply is still open (the views' picture thread at
// shut-down). Neither may bring the process down.
int main(int argc, char** argv) {
    const QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:9/picture.png")));
    {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(request);
        ekyc::ReplyBounds::watch(reply, 1000, 1024);
        delete reply;
    }
    {
        auto* app = new QCoreApplication(argc, argv);
        auto* manager = new QNetworkAccessManager;
        QNetworkReply* reply = manager->get(request);
        ekyc::ReplyBounds::watch(reply, 1000, 1024);
        delete app;
        ekyc::ReplyBounds::watch(manager->get(request), 1000, 1024);
        delete manager;
    }
    std::puts("PASS: bounds without an application");
    return 0;
}
