#include "ui/board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>

#include "game/game.h"
#include "render/layout.h"

namespace vuvoza {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Accessible", text);
}

// What was last announced, to tell only what changed.
struct AnnouncedBoard {
    bool dealt = false;
    int lastRow = -1;
    BoardCells cells{};
    std::optional<GroupAddress> selection;
    int moves = -1;
    bool solved = false;
};

class BoardInterface;

// One child of the board: the counter, the group or a tile.
class ChildInterface final : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    ChildInterface(BoardInterface* board, int index) : board_(board), index_(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface && index_ == 0
                   ? static_cast<QAccessibleValueInterface*>(this)
                   : nullptr;
    }

    // The counter's value.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return int(kMaxMoveCount); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    BoardInterface* board_;
    int index_;
};

class BoardInterface final : public QAccessibleWidget {
public:
    BoardInterface(QWidget* widget, const Game& game)
        : QAccessibleWidget(widget, QAccessible::Table), game_(game) {}
    ~BoardInterface() override {
        for (const QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    const Game& game() const { return game_; }
    bool dealt() const { return game_.phase() != Phase::NoBoard; }

    int childCount() const override { return dealt() ? 2 + TriangleCells(game_.rows()) : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new ChildInterface(const_cast<BoardInterface*>(this), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        for (int i = 0; i < childCount(); ++i)
            if (ids_[static_cast<std::size_t>(i)] != 0 && child(i) == c) return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        return dealt() && game_.selection() ? child(1) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y) && i != 1) return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!dealt()) return Tr(QT_TRANSLATE_NOOP("Accessible", "タイトル画面"));
            return Tr(QT_TRANSLATE_NOOP("Accessible", "%1 段の盤")).arg(game_.lastRow() + 1);
        }
        if (t == QAccessible::Description && dealt() && game_.isSolved())
            return Tr(QT_TRANSLATE_NOOP("Accessible", "完成しました"));
        return QAccessibleWidget::text(t);
    }

    // The widget's rectangle on the screen of client rectangle r.
    QRect OnScreen(QRect r) const {
        const QWidget* w = widget();
        const int zoom = std::max(1, w->width() / kClientWidth);
        return QRect(w->mapToGlobal(QPoint(r.x() * zoom, r.y() * zoom)), r.size() * zoom);
    }

    AnnouncedBoard announced;

private:
    const Game& game_;
    mutable std::array<QAccessible::Id, 2 + kCells> ids_{};
};

bool ChildInterface::isValid() const {
    return index_ < board_->childCount();
}

QAccessibleInterface* ChildInterface::parent() const {
    return board_;
}

QAccessible::Role ChildInterface::role() const {
    switch (index_) {
        case 0: return QAccessible::StaticText;
        case 1: return QAccessible::List;
        default: return QAccessible::Cell;
    }
}

QAccessible::State ChildInterface::state() const {
    QAccessible::State s;
    s.readOnly = true;
    if (index_ == 1) {
        s.focusable = true;
        s.focused = board_->game().selection().has_value();
        s.invisible = !s.focused;
    }
    return s;
}

QString ChildInterface::text(QAccessible::Text t) const {
    if (!isValid()) return {};
    const Game& game = board_->game();
    const Position& p = game.position();
    if (index_ == 0) {
        if (t == QAccessible::Name) return Tr(QT_TRANSLATE_NOOP("Accessible", "手数"));
        if (t == QAccessible::Value) return QString::number(p.moveCount);
        return {};
    }
    if (t != QAccessible::Name) return {};
    if (index_ == 1) {
        const std::optional<GroupAddress> g = game.selection();
        if (!g) return Tr(QT_TRANSLATE_NOOP("Accessible", "選択なし"));
        QStringList tiles;
        for (const TileNumber tile : RingTiles(p, *g)) tiles << QString::number(ShownNumber(tile));
        return Tr(QT_TRANSLATE_NOOP("Accessible", "選んだ組: %1")).arg(tiles.join(u", "));
    }
    const Cell c = CellAtReadingIndex(index_ - 2);
    return TileName(p.cells[c.row][c.col], c.row, c.col);
}

QRect ChildInterface::rect() const {
    if (!isValid()) return {};
    const int lastRow = board_->game().lastRow();
    if (index_ == 0) {
        const Point o = CounterOrigin(lastRow);
        return board_->OnScreen({o.x, o.y, kCounterWidth, kCounterHeight});
    }
    if (index_ == 1) {
        const std::optional<GroupAddress> g = board_->game().selection();
        if (!g) return {};
        const Point o = GroupViewOrigin(*g, lastRow);
        return board_->OnScreen({o.x, o.y, kGroupViewWidth, kGroupViewHeight});
    }
    const Cell c = CellAtReadingIndex(index_ - 2);
    const Point o = CellOrigin(c.row, c.col, lastRow);
    return board_->OnScreen({o.x, o.y, 24, 24});
}

QVariant ChildInterface::currentValue() const {
    return int(board_->game().position().moveCount);
}

QHash<QObject*, const Game*>& Boards() {
    static QHash<QObject*, const Game*> boards;
    return boards;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    const auto found = Boards().constFind(object);
    if (found == Boards().constEnd()) return nullptr;
    return new BoardInterface(static_cast<QWidget*>(object), **found);
}

}  // namespace

QString TileName(TileNumber tile, int row, int col) {
    const int shown = ShownNumber(tile);
    if (tile == HomeNumber(row, col))
        return Tr(QT_TRANSLATE_NOOP("Accessible", "%1、定位置")).arg(shown);
    return Tr(QT_TRANSLATE_NOOP("Accessible", "%1、%2 段目のタイル"))
        .arg(shown)
        .arg(tile / kRows + 1);
}

void MakeBoardAccessible(QWidget* board, const Game& game) {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    Boards().insert(board, &game);
    QObject::connect(board, &QObject::destroyed, [board] { Boards().remove(board); });
}

void AnnounceBoardChanges(QWidget* board) {
    if (!QAccessible::isActive()) return;
    auto* iface = static_cast<BoardInterface*>(QAccessible::queryAccessibleInterface(board));
    if (iface == nullptr || !Boards().contains(board)) return;
    const Game& game = iface->game();
    AnnouncedBoard now{iface->dealt(),
             game.lastRow(),
             game.position().cells,
             game.selection(),
             game.position().moveCount,
             iface->dealt() && game.isSolved()};
    AnnouncedBoard& before = iface->announced;
    if (now.dealt != before.dealt || now.lastRow != before.lastRow) {
        QAccessibleEvent reorder(board, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
        QAccessibleEvent name(board, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    } else if (now.dealt) {
        for (int i = 0; i < TriangleCells(now.lastRow + 1); ++i) {
            const Cell c = CellAtReadingIndex(i);
            if (now.cells[c.row][c.col] == before.cells[c.row][c.col]) continue;
            QAccessibleEvent changed(iface->child(2 + i), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    if (now.dealt && now.moves != before.moves) {
        QAccessibleValueChangeEvent value(iface->child(0), now.moves);
        QAccessible::updateAccessibility(&value);
    }
    if (now.dealt && (now.selection != before.selection || now.cells != before.cells)) {
        QAccessibleInterface* group = iface->child(1);
        QAccessibleEvent name(group, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        if (now.selection && now.selection != before.selection) {
            QAccessibleEvent focus(group, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
    if (now.solved && !before.solved && now.moves > 0) {
        QAccessibleEvent done(board, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&done);
    }
    before = now;
}

}  // namespace vuvoza
