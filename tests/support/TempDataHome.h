#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points XDG_DATA_HOME at a fresh temporary folder for as long as the object lives, so
// a test never touches the user's data and never sees another test's.
class TempDataHome {
public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    QString Path() const { return _dir.path(); }
    // The application's data folder inside it.
    QString DataFolder() const;

private:
    QTemporaryDir _dir;
    QByteArray _previous;
    bool _hadPrevious;
};
