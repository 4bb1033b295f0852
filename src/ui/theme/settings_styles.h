#pragma once

#include "ui/theme/styles.h"

// The named styles of the settings pages (ui/settings).
namespace Theme::Settings {

// The business form: its background, the outlined field boxes (red when
// invalid) with their labels and messages, and the option texts.
QString businessSettings();
// The strip that runs while a save is under way.
QString savingProgress();
// "Business Settings" across the top, on light green.
QString businessTitleBar();
// The scrolling content behind the fields.
QString formContent();
QString introLine();
// The thin rules beside "Invoice Settings", and the heading itself.
QString formRule();
QString sectionHeader();
// The kitchen printer list in the KOT row.
QString kotPrinterList();
// Update: a green button holding an icon and a label.
QString updateButton();
// The header logo: its caption, its outlined box and the picture in it.
QString headerLogoCaption();
QString headerLogoBox();
QString headerLogoPicture();

// The printer choice: the page, its title, the rows of printers with their
// badge (primary when the printer is there, accent when not), name and
// address, and the status strip with the refresh button.
QString printerList();
QString printerTitleBar();
QString printerRows();
QString printerBadge(bool available);
QString printerTitle();
QString printerSubtitle();
QString statusStrip();
QString deviceStatus();
QString refreshButton();

// The paper-size and margin dialogs (QDialog#`objectName`): title, divider,
// the round ticks, and their buttons (red DONE, the rest flat).
QString printerDialog(const QString &objectName);
QString printerDialogTitle();
QString printerDialogDivider();
QString roundTick();
QString printerDialogButton(bool danger);
// What the margin dialog says of a field it cannot read.
QString printerDialogMessage();

} // namespace Theme::Settings
