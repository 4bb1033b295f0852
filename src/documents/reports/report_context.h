#pragma once

#include "core/models/party_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the collection slips and the A4 sales reports read besides the lines:
// the business, the printer margins, the users and the moment of printing.
struct ReportContext {
    QString businessName;
    QString businessType;
    QString businessAddress;
    QString contactNumber;
    QString businessEmail;
    QString businessWebsite;
    QString businessTaxNumber;
    QString headerLogoPath; // "" for none
    QString currency;
    QString footerText2;
    // The stored printer margins in millimetres, as stored: the slips hold
    // them to what the settings take (0 to 20) and add their own.
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    QList<UserListModel> users;
    QDateTime printedAt;

    // The current AppData values and the time now.
    static ReportContext fromAppData();
};
