// The hint service of the game window: the solver run off the interface
// thread, its answers brought back to it.
#pragma once

#include <QObject>

#include "play/hint_service.h"
#include "solver/solver.h"

namespace vuvoza {

class HintWorker final : public QObject, public HintService {
public:
    explicit HintWorker(QObject* parent = nullptr) : QObject(parent) {}

    void Prepare(int rows) override { solver_.Prepare(rows - 1); }
    // The answer is queued to this object's thread, and dropped with it.
    void Request(const Position& p, Answer answer) override;

private:
    Solver solver_;
};

}  // namespace vuvoza
