#include "ui/hint_worker.h"

#include <utility>

namespace vuvoza {

void HintWorker::Request(const Position& p, Answer answer) {
    solver_.RequestHint(p.cells, p.lastRow, p.turns,
                        [this, answer = std::move(answer)](std::optional<GroupTurn> h) {
                            QMetaObject::invokeMethod(
                                this, [answer, h] { answer(h); }, Qt::QueuedConnection);
                        });
}

}  // namespace vuvoza
