// The odds format menu: its entries, each with example odds written in its format.
#include "ui/OddsFormatMenu.h"

#include "core/events/OddsEntry.h"

#include <QActionGroup>

#include <array>

namespace ui {

namespace {

struct FormatEntry {
    core::OddsFormat format;
    const char *name;    // with its mnemonic
    const char *example; // the odds the entry shows in its format, typed in it
};

// Every entry but the last shows the same odds, 2.50, in its own format, so the choice shows what it
// does; the exact decimals show odds that only they keep.
constexpr std::array<FormatEntry, 4> FormatEntries{{
    {core::OddsFormat::Decimal, "&Decimal", "2.50"},
    {core::OddsFormat::Fractional, "&Fractional", "3/2"},
    {core::OddsFormat::American, "&American", "+150"},
    {core::OddsFormat::DecimalExact, "Decimal, &exact", "1.825"},
}};

} // namespace

OddsFormatMenu::OddsFormatMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("oddsFormatMenu"));
    setTitle(QStringLiteral("Odds &format"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const FormatEntry &entry : FormatEntries) {
        QAction *action = addAction(QString());
        action->setCheckable(true);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, format = entry.format] { emit formatChosen(format); });
        entries_.append(action);
    }
    setSeparator('.');
    showFormat(core::OddsFormat::Decimal);
}

void OddsFormatMenu::showFormat(core::OddsFormat format) { entry(format)->setChecked(true); }

void OddsFormatMenu::setSeparator(char separator)
{
    for (std::size_t i = 0; i < FormatEntries.size(); ++i) {
        core::EventRecord example;
        core::enterOdds(example, FormatEntries[i].example, FormatEntries[i].format, '.');
        const std::string odds = core::oddsTextIn(example, FormatEntries[i].format, separator);
        entries_[static_cast<qsizetype>(i)]->setText(
            QStringLiteral("%1 (%2)").arg(QLatin1StringView(FormatEntries[i].name), QString::fromStdString(odds)));
    }
}

QAction *OddsFormatMenu::entry(core::OddsFormat format) const
{
    std::size_t i = 0;
    while (FormatEntries[i].format != format)
        ++i;
    return entries_[static_cast<qsizetype>(i)];
}

} // namespace ui
