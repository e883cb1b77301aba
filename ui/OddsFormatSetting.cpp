// The odds format's setting: read once at start, written at each choice.
#include "ui/OddsFormatSetting.h"

#include "core/events/OddsEntry.h"
#include "ui/uMain.h"

#include <QSettings>

namespace ui {

namespace {

const QString OddsFormatKey = QStringLiteral("oddsFormat");

} // namespace

void rememberOddsFormat(TForm1 &form, QSettings &settings)
{
    // Decision: a value that names no format (written by hand, or by a later Sorvanta) is
    // ignored and the window starts in decimal; it is replaced only by the next choice.
    const std::string kept = settings.value(OddsFormatKey).toString().toStdString();
    if (const std::optional<core::OddsFormat> format = core::oddsFormatNamed(kept))
        form.setOddsFormat(*format);
    QObject::connect(&form, &TForm1::oddsFormatChosen, &form, [&settings](core::OddsFormat format) {
        const std::string_view name = core::oddsFormatName(format);
        settings.setValue(OddsFormatKey, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        settings.sync();
    });
}

} // namespace ui
