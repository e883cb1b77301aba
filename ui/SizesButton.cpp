// The sizes button: its menu of sizes and covers, and the texts that say what is chosen.
#include "ui/SizesButton.h"

#include "core/walk/Covers.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include <bit>

namespace ui {

namespace {

// Decision: F8, beside the analysis's F9; no edit of the window claims a function key.
constexpr Qt::Key SizesKey = Qt::Key_F8;

std::uint32_t sizesOf(int n, int k, std::uint32_t sizes)
{
    const std::uint32_t chosen = sizes != 0 ? sizes : core::sizesFrom(k, k);
    return chosen & core::sizesFrom(1, n);
}

const core::NamedCover *coverOf(int n, std::uint32_t sizes)
{
    for (const core::NamedCover &cover : core::NamedCovers)
        if (cover.n == n && cover.sizes == sizes)
            return &cover;
    return nullptr;
}

QString coverName(const core::NamedCover &cover)
{
    return QString::fromLatin1(cover.name.data(), static_cast<qsizetype>(cover.name.size()));
}

// "2–4" for a run of sizes, "1, 3" otherwise; `to` joins the ends of a run.
QString sizesText(std::uint32_t sizes, const QString &to)
{
    if (sizes == 0)
        return QStringLiteral("none");
    const int smallest = std::countr_zero(sizes) + 1;
    const int largest = 32 - std::countl_zero(sizes);
    if (smallest == largest)
        return QString::number(smallest);
    if (sizes == core::sizesFrom(smallest, largest))
        return QStringLiteral("%1%2%3").arg(smallest).arg(to).arg(largest);
    QStringList list;
    for (int size = smallest; size <= largest; ++size)
        if ((sizes >> (size - 1) & 1u) != 0)
            list << QString::number(size);
    return list.join(QStringLiteral(", "));
}

} // namespace

SizesButton::SizesButton(QWidget *parent)
    : QToolButton(parent), menu_(new QMenu(this)), sizesGroup_(new QActionGroup(this))
{
    // The sizes are one choice, shown as one: radio entries, one of them marked.
    sizesGroup_->setExclusive(true);
    setObjectName(QStringLiteral("sizesButton"));
    setAccessibleName(QStringLiteral("Sizes of the bets"));
    const QString key = QKeySequence(SizesKey).toString(QKeySequence::NativeText);
    toolTip_ = QStringLiteral("Several sizes at once, a named cover, or a stake per bet (%1)").arg(key);
    setToolTip(toolTip_);
    setPopupMode(QToolButton::InstantPopup);
    // Decision: the window's tab order stays as it was; the keyboard reaches the menu by F8.
    setFocusPolicy(Qt::NoFocus);
    setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, &SizesButton::fillMenu);
    auto *shortcut = new QShortcut(QKeySequence(SizesKey), parentWidget() ? parentWidget() : this);
    connect(shortcut, &QShortcut::activated, this, &QToolButton::showMenu);
}

QString SizesButton::glanceText(int n, int k, std::uint32_t sizes)
{
    if (sizes == 0)
        return QStringLiteral("One size");
    const std::uint32_t shown = sizesOf(n, k, sizes);
    if (const core::NamedCover *cover = coverOf(n, shown))
        return coverName(*cover);
    return sizesText(shown, QString(QChar(0x2013)));
}

QString SizesButton::wordsFor(int n, int k, std::uint32_t sizes, bool perBet)
{
    const std::uint32_t shown = sizesOf(n, k, sizes);
    QString words;
    if (sizes == 0)
        words = QStringLiteral("One size: %1 of %2 events per bet").arg(k).arg(n);
    else if (const core::NamedCover *cover = coverOf(n, shown))
        words = QStringLiteral("%1: bets of %2 of %3 events").arg(coverName(*cover), sizesText(shown, " to ")).arg(n);
    else
        words = QStringLiteral("Bets of %1 of %2 events").arg(sizesText(shown, " to ")).arg(n);
    return words + (perBet ? QStringLiteral("; the stake is each bet's") : QStringLiteral("; the stake is the total"));
}

void SizesButton::showSystem(int n, int k, std::uint32_t sizes, bool perBet)
{
    n_ = n;
    k_ = k;
    sizes_ = sizes;
    perBet_ = perBet;
    const QString glance = glanceText(n, k, sizes);
    setText(glance);
    setAccessibleDescription(wordsFor(n, k, sizes, perBet));
    adjustSize();
    // Decision: sizes that are no run (1, 3, 5, … 23) can make a long list; the button keeps to
    // the room it is given (up to the link beside it) and shows both ends of the list with "…" between them, and its
    // tooltip gives the whole list (the accessible description says it in words all along).
    const int over = width() - widest_;
    if (over > 0) {
        const int room = fontMetrics().horizontalAdvance(glance) - over;
        setText(fontMetrics().elidedText(glance, Qt::ElideMiddle, room));
        setToolTip(QStringLiteral("%1\n%2").arg(glance, toolTip_));
        adjustSize();
    } else {
        setToolTip(toolTip_);
    }
}

void SizesButton::setWidest(int pixels)
{
    widest_ = pixels;
    showSystem(n_, k_, sizes_, perBet_);
}

void SizesButton::fillMenu()
{
    menu_->clear();
    const std::uint32_t shown = sizes_ == 0 ? 0u : sizesOf(n_, k_, sizes_);
    // Decision: where several entries name the bets chosen (a Lucky 15 is "1 to 4" and "Full cover
    // with singles" too), the last of them is marked: the named cover the button shows, else the
    // full cover, else the run of sizes. An entry deleted with the menu leaves the group itself.
    QAction *chosen = nullptr;
    const auto choice = [this, shown, &chosen](const QString &text, int n, std::uint32_t sizes) {
        QAction *action = menu_->addAction(text);
        action->setCheckable(true);
        action->setActionGroup(sizesGroup_);
        if (n == n_ && sizes == shown)
            chosen = action;
        connect(action, &QAction::triggered, this, [this, n, sizes] { emit sizesChosen(n, sizes); });
    };
    choice(QStringLiteral("One size (%1)").arg(k_), n_, 0);
    if (k_ >= 1 && k_ < n_)
        choice(QStringLiteral("%1 to %2").arg(k_).arg(n_), n_, core::sizesFrom(k_, n_));
    if (n_ >= 2)
        choice(QStringLiteral("Full cover (2 to %1)").arg(n_), n_, core::fullCover(n_).sizes);
    choice(QStringLiteral("Full cover with singles (1 to %1)").arg(n_), n_, core::fullCoverWithSingles(n_).sizes);
    // Decision: every cover is offered, one click from the button; choosing one sets its number
    // of events too.
    menu_->addSection(QStringLiteral("Covers"));
    for (const core::NamedCover &cover : core::NamedCovers)
        choice(
            QStringLiteral("%1 (%2 events, %3 bets)").arg(coverName(cover)).arg(cover.n).arg(cover.system().betCount()),
            cover.n, cover.sizes);
    if (chosen)
        chosen->setChecked(true);
    menu_->addSeparator();
    QAction *perBet = menu_->addAction(QStringLiteral("Stake per bet"));
    perBet->setCheckable(true);
    perBet->setChecked(perBet_);
    connect(perBet, &QAction::toggled, this, [this](bool checked) { emit perBetChosen(checked); });
}

} // namespace ui
