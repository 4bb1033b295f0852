#pragma once

#include <QDialog>
#include <QString>

// A basket line's product picture, large; a file that cannot be read shows a
// filled square.
//
// Object names: "pictureDialog", "pictureLabel".
class PictureDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int side = 242;

    PictureDialog(const QString &path, QWidget *parent);

    // Whether the file could be shown.
    bool showsPicture() const { return m_shows; }

private:
    bool m_shows = false;
};
