#pragma once

#include "viewmodels/ObjectListModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class IDialogHost;
class IMessageService;

// One entry of an icon picker: no icon, the entry that uploads an SVG file, or an icon (an
// uploaded file's text or a provider's current icon). Its values never change; the names of the
// no-icon and upload entries are read in the language in effect, so they follow a language
// switch (views re-read them with the Lang revision). Its picture is drawn by SvgImageHelper at
// 40 by 40 pixels and follows the theme.
class IconOption : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString SvgContent READ SvgContent CONSTANT)
    Q_PROPERTY(QString Color READ Color CONSTANT)
    Q_PROPERTY(bool IsUploadOption READ IsUploadOption CONSTANT)
    Q_PROPERTY(bool HasIcon READ HasIcon CONSTANT)
    // The picture's image URL; the empty text without an icon.
    Q_PROPERTY(QString IconImage READ IconImage NOTIFY IconImageChanged)

public:
    static constexpr int IconSize = 40;

    IconOption(QString displayName, QString svgContent, QString color, bool isUploadOption,
               QObject* parent = nullptr);

    // The no-icon entry (isUploadOption false) or the upload entry, named by the UI text `nameKey`.
    static IconOption* Fixed(const QString& nameKey, bool isUploadOption, QObject* parent);

    QString DisplayName() const;
    const QString& SvgContent() const { return _svgContent; }
    const QString& Color() const { return _color; }
    bool IsUploadOption() const { return _isUploadOption; }
    bool HasIcon() const { return !_svgContent.isEmpty(); }
    QString IconImage();
    QString ToString() const { return DisplayName(); }

    // The same entry, owned by `parent`.
    IconOption* Clone(QObject* parent) const;
    // Asks the views to draw the picture again (after a theme switch).
    void NotifyIconColorChanged();

signals:
    void IconImageChanged();

private:
    QString _displayName;
    // Set for the fixed entries: their name is looked up when read.
    QString _nameKey;
    QString _svgContent;
    QString _color;
    bool _isUploadOption;
    int _iconId = -2;
};

using IconOptionList = ObjectListModel<IconOption>;

// The first entry without an icon that is not the upload entry: the no-icon entry.
IconOption* NoIconOption(const IconOptionList& options);

// Puts an uploaded icon named by "Lang.ServiceProvider.UploadedIcon" at the top of `options`,
// in place of an uploaded one before it (an entry with an icon and that name); returns it.
IconOption* PutUploadedIcon(IconOptionList& options, const QString& svg, QObject* owner);

// Asks for one SVG file with the host's picker and reads it (SvgParser::LoadIconFile). `done`
// gets the safe text, or nothing when the picker was cancelled or the file is no usable icon;
// the user is warned of the latter through `messages`, with the reason it was refused.
void PickSvgIcon(IDialogHost& host, IMessageService& messages,
                 std::function<void(std::optional<QString> svg)> done);
