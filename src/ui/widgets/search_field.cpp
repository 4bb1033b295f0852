/*
 * Adds a search icon and a cancel action to the field; only the cancel action is wired and
 * returned, with the field as the connection's context.
 */
#include "ui/widgets/search_field.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

#include <QAction>
#include <QLineEdit>

QAction *decorateSearchField(QLineEdit *field, std::function<void()> onCancel)
{
    field->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    QAction *cancel = field->addAction(appIcon(AppIcon::Cancel, Theme::Colour::outline), QLineEdit::TrailingPosition);
    cancel->setObjectName(QStringLiteral("searchCancel"));
    QObject::connect(cancel, &QAction::triggered, field, std::move(onCancel));
    return cancel;
}
