/*
 * Makes real PNG files with QR codes in them, and a file that is no picture, for tests of
 * importing accounts from pictures, and stands in for the dialogs such an import opens. A test
 * writes pictures, puts their paths into the dialog host, and the host hands them over as if a
 * user had picked them. The files live in a temporary folder that goes away with the fixture.
 */
#pragma once

#include "models/Account.h"
#include "utils/QrCodeGenerator.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/accounts/QrImportItemViewModel.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// Pictures of QR codes written to a temporary folder, and a picker that "chooses" them.
class QrPictureFixture {
public:
    // A white picture holding one code per text, side by side; no text gives a blank picture.
    QString Picture(const QString& fileName, const QStringList& texts) {
        // Each code is 280 pixels square with 40 pixels of white around it, so one code makes a
        // 360 by 360 picture and two make one 680 wide, with the codes at x 40 and 360.
        QImage picture(qMax(1, int(texts.size())) * 320 + 40, 360, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        for (qsizetype i = 0; i < texts.size(); ++i)
            painter.drawImage(int(i) * 320 + 40, 40, QrCodeGenerator::Generate(texts[i], 280, 280));
        // The painter has to let go of the image before it is saved.
        painter.end();
        const QString path = _dir.filePath(fileName);
        if (!picture.save(path, "PNG"))
            QTest::qFail("The picture could not be written", __FILE__, __LINE__);
        return path;
    }
    // A file with a picture's name that holds no picture.
    QString NotAPicture(const QString& fileName) {
        QFile file(_dir.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write("not a picture\n") < 0)
            QTest::qFail("The file could not be written", __FILE__, __LINE__);
        // The file is flushed and closed as it goes out of scope, so its content is written out
        // before the caller opens it.
        return file.fileName();
    }
    static QrImportImageSources Sources(const QStringList& paths) {
        QrImportImageSources sources;
        for (const QString& path : paths)
            sources.append(QrImportImageSource::FromFile(path));
        return sources;
    }
    static QString Link(const QString& issuer, const QString& name, const QString& secret,
                        const QString& extra = QString()) {
        // The values go in as given, without percent-encoding, and extra has to bring its own
        // leading '&'.
        return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1%4")
            .arg(issuer, name, secret, extra);
    }
    static AccountPtr Stored(const QString& issuer, const QString& name, const QString& secret,
                             OtpType type = OtpType::Totp) {
        auto account = std::make_shared<Account>();
        account->SetIssuer(issuer);
        account->SetName(name);
        account->SetSecret(secret);
        account->SetType(type);
        return account;
    }

private:
    QTemporaryDir _dir;
};

// Answers the picture picker with the paths a test sets, and records how it was asked.
class PickingDialogHost : public IDialogHost {
public:
    QStringList Paths;
    QString Title;
    QList<FileTypeFilter> Filters;
    bool Multiple = false;
    int Picks = 0;

    bool ShowDialog(const QString&, QObject* model, std::function<void(const QVariant&)>) override {
        // The dialog is not shown and its callback is not called; the model is deleted here, so it
        // must come from the heap.
        delete model;
        return false;
    }
    void ShowMessage(const QString&, const QString&, std::function<void()>) override {}
    void ShowConfirm(const QString&, const QString&, std::function<void(bool)>) override {}
    void PickOpenFiles(const QString& title, const QList<FileTypeFilter>& filters, bool multiple,
                       std::function<void(const QStringList&)> done) override {
        // What was asked is recorded before the callback, which runs inside this call with Paths,
        // empty or not.
        ++Picks;
        Title = title;
        Filters = filters;
        Multiple = multiple;
        done(Paths);
    }
    void PickSaveFile(const QString&, const QString&, const FileTypeFilter&,
                      std::function<void(const QString&)> done) override {
        done({});
    }
    void PickFolder(const QString&, std::function<void(const QString&)> done) override { done({}); }
};
