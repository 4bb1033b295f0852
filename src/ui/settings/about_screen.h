#pragma once

#include <QString>
#include <QWidget>

class AppBar;
class QLabel;

// The About page of the settings dashboard: logo, short description and
// version of the application. It reads and writes nothing.
class AboutScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int logoHeight = 180;

    explicit AboutScreen(QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }

    static QLabel *getLogoEnglish(QWidget *parent = nullptr);
    static QLabel *getLogoArabic(QWidget *parent = nullptr);

private:
    const QString _version = QStringLiteral("1.3.7");
    AppBar *m_appBar = nullptr;
};
