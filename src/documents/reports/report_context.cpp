/*
 * Fills a ReportContext from the shared AppData: the business fields, the stored margins as they
 * are, the user list and the current time. Each call reads AppData afresh, so a context keeps the
 * values of the moment it was built.
 */
#include "documents/reports/report_context.h"

#include "core/global/global_values.h"

ReportContext ReportContext::fromAppData()
{
    const AppData &data = appData();
    ReportContext c;
    c.businessName = data.business.businessName;
    c.businessType = data.business.businessType;
    c.businessAddress = data.business.businessAddress;
    c.contactNumber = data.business.contactNumber;
    c.businessEmail = data.business.businessEmail;
    c.businessWebsite = data.business.businessWebsite;
    c.businessTaxNumber = data.business.businessTaxNumber;
    c.headerLogoPath = data.business.headerLogoPath;
    c.currency = data.business.currency;
    c.footerText2 = data.business.footerText2;
    c.marginLeft = data.business.marginLeft;
    c.marginTop = data.business.marginTop;
    c.marginRight = data.business.marginRight;
    c.marginBottom = data.business.marginBottom;
    c.users = data.lists.users;
    // Read once here, so everything laid out from this context shows the same print moment.
    c.printedAt = QDateTime::currentDateTime();
    return c;
}
