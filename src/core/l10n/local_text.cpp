/*
 * The Arabic form, with any %1 argument filled in as text() does.
 */
#include "core/l10n/local_text.h"

#include "core/l10n/catalogue.h"

QString LocalText::arabic() const
{
    return isEmpty() ? QString() : filled(Catalogue::arabic(context, source));
}
