#pragma once

#include "documents/printing/print_seams.h"

#include <QString>

#include <functional>

class QWidget;

// What tests put in place of the screens' outside world: the file dialogs,
// the end of the application and, through `print`, the document jobs' seams.
// An empty member means the default; reset() puts every default back.
struct Seams {
    // Asks for a file and hands its path over.
    using FileChooser = std::function<void(QWidget *parent, std::function<void(const QString &path)> chosen)>;
    // Asks where to save a file named `fileName`; `chosen` gets the full path,
    // or "" on a cancel, exactly once.
    using SaveFileChooser =
        std::function<void(QWidget *parent, const QString &fileName, std::function<void(const QString &path)> chosen)>;

    // A product's picture (ProductFormScreen); calls nothing on a cancel. Empty: the file dialog.
    FileChooser pictureChooser;
    // The header logo (BusinessSettings); "" on a cancel. Empty: the file dialog.
    FileChooser logoPicker;
    // How the application ends when the restore offer is declined (SplashScreen).
    // Empty: the main window closes without asking and the application quits.
    std::function<void()> quit;
    // Where a shared or exported PDF goes (SavePdfDialog). Empty: the save dialog.
    SaveFileChooser saveFileChooser;
    // The document jobs' seams.
    PrintSeams &print = PrintSeams::current();

    // Every seam back to its default, the documents' ones too.
    void reset();

    static Seams &current();
};
