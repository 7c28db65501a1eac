#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"

#include <QDialog>

// Asks before a new icon rule replaces a stored rule with the same text: the stored icon on the
// left, the new one on the right. Accepting means "overwrite".
class WebsiteRuleOverwriteSheet : public QDialog {
    Q_OBJECT

public:
    WebsiteRuleOverwriteSheet(const WebsiteStore& store, WebsiteRuleOverwriteRequest request,
                              AppLanguage language, QWidget* parent = nullptr);

    const WebsiteRuleOverwriteRequest& request() const { return m_request; }

private:
    WebsiteRuleOverwriteRequest m_request;
};
