/*
 * Builds the entries of an icon picker and brings in the SVG file a user uploads. An entry shows
 * either a name given as text or one looked up from a UI text key, and hands its SVG text to
 * SvgImageHelper at the first request for its picture. An upload takes two steps: PickSvgIcon
 * delivers the file's text or nothing to a callback, and PutUploadedIcon turns such text into the
 * top entry of a list, replacing the uploaded entry it finds there.
 */
#include "viewmodels/providers/IconOption.h"

#include "services/IMessageService.h"
#include "utils/SvgImageHelper.h"
#include "utils/SvgParser.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/UiText.h"

namespace {

// Stands for "not registered yet"; -1 is the registry's "no icon".
constexpr int Unregistered = -2;

// The warning for a refused icon file: the user can only fix what it names.
QString RefusalTextKey(SvgParser::IconRefusal refusal) {
    // NotSvg leaves the switch and shares the final return, so a value outside the listed cases
    // also gets a text.
    switch (refusal) {
    case SvgParser::IconRefusal::TooLarge:
        return QStringLiteral("Lang.ServiceProvider.SvgError.TooLarge");
    case SvgParser::IconRefusal::Unsafe:
        return QStringLiteral("Lang.ServiceProvider.SvgError.Unsafe");
    case SvgParser::IconRefusal::NotSvg:
        break;
    }
    return QStringLiteral("Lang.ServiceProvider.SvgError.NotSvg");
}

} // namespace

IconOption::IconOption(QString displayName, QString svgContent, QString color, bool isUploadOption,
                       QObject* parent)
    : QObject(parent), _displayName(std::move(displayName)), _svgContent(std::move(svgContent)),
      _color(std::move(color)), _isUploadOption(isUploadOption) {}

IconOption* IconOption::Fixed(const QString& nameKey, bool isUploadOption, QObject* parent) {
    auto* option = new IconOption(QString(), QString(), QString(), isUploadOption, parent);
    option->_nameKey = nameKey;
    return option;
}

QString IconOption::DisplayName() const {
    // The key wins over the stored name, which Fixed leaves empty.
    return _nameKey.isEmpty() ? _displayName : UiText::Get(_nameKey);
}

QString IconOption::IconImage() {
    // Registered once per entry. An entry without an icon may get -1, which differs from -2, so
    // that answer is kept too and not asked for again.
    if (_iconId == Unregistered)
        _iconId = SvgImageHelper::Register(_svgContent);
    return SvgImageHelper::ImageUrl(_iconId, IconSize, IconSize);
}

IconOption* IconOption::Clone(QObject* parent) const {
    auto* copy = new IconOption(_displayName, _svgContent, _color, _isUploadOption, parent);
    // The constructor takes no key, so it is copied here; without it a cloned fixed entry would
    // have an empty name. The icon id stays at -2, and the copy registers its text itself.
    copy->_nameKey = _nameKey;
    return copy;
}

void IconOption::NotifyIconColorChanged() {
    emit IconImageChanged();
}

IconOption* NoIconOption(const IconOptionList& options) {
    for (IconOption* option : options.Items()) {
        if (!option->HasIcon() && !option->IsUploadOption())
            return option;
    }
    return nullptr;
}

IconOption* PutUploadedIcon(IconOptionList& options, const QString& svg, QObject* owner) {
    const QString name = UiText::Get(QStringLiteral("Lang.ServiceProvider.UploadedIcon"));
    QList<IconOption*> items = options.Items();
    for (IconOption* option : items) {
        if (!option->IsUploadOption() && option->HasIcon() && option->DisplayName() == name) {
            items.removeOne(option);
            // A view may still draw the entry it is about to drop.
            option->deleteLater();
            // The loop runs over the very list that removeOne has just changed, so it must end
            // here; going on would use stale iterators.
            break;
        }
    }
    auto* uploaded = new IconOption(name, svg, QString(), false, owner);
    items.prepend(uploaded);
    // The view's list changes in this one call, after the old entry is out and the new one is in
    // the working copy.
    options.SyncTo(items);
    return uploaded;
}

void PickSvgIcon(IDialogHost& host, IMessageService& messages,
                 std::function<void(std::optional<QString> svg)> done) {
    // `messages` is held by reference until the picker answers, so the service must outlive the
    // open picker. Each path through the callback calls `done` exactly once.
    host.PickOpenFiles(
        UiText::Get(QStringLiteral("Lang.ServiceProvider.SelectSvg")),
        {{UiText::Get(QStringLiteral("Lang.ServiceProvider.SvgFiles")), {QStringLiteral("*.svg")}}},
        false, [&messages, done = std::move(done)](const QStringList& paths) {
            if (paths.isEmpty()) {
                done(std::nullopt);
                return;
            }
            auto loaded = SvgParser::LoadIconFile(paths.first());
            if (const auto* refusal = std::get_if<SvgParser::IconRefusal>(&loaded)) {
                messages.ShowWarning(UiText::Get(RefusalTextKey(*refusal)));
                done(std::nullopt);
                return;
            }
            done(std::get<QString>(std::move(loaded)));
        });
}
