#include "render/render_host.h"

namespace vuvoza {

RenderHost::RenderHost(Game& g, Pictures& p, Platform& platform)
    : game_(g), pictures_(p), platform_(platform) {
    game_.SetHost(this);
}

RenderHost::~RenderHost() {
    game_.SetHost(nullptr);
}

void RenderHost::DrawCounter(Flag present) {
    pictures_.DrawCounter(game_, present);
}
void RenderHost::LiftGroup(Flag drop) {
    pictures_.LiftGroup(game_, drop);
}
void RenderHost::DrawGroupView() {
    pictures_.DrawGroupView(game_);
}
void RenderHost::ComposeBoard() {
    pictures_.ComposeBoard(game_);
}
void RenderHost::PresentBoard() {
    pictures_.PresentBoard();
}
void RenderHost::Form_Paint() {
    pictures_.Form_Paint(game_);
}

void RenderHost::SetDefaultPointer() {
    platform_.SetDefaultPointer();
}
void RenderHost::ShowCompletionMessage() {
    platform_.ShowCompletionMessage();
}
bool RenderHost::ProcessEvents(std::int32_t due) {
    return platform_.ProcessEvents(due);
}
std::int32_t RenderHost::GetTickCount() {
    return platform_.GetTickCount();
}
double RenderHost::RandomValue() {
    return platform_.RandomValue();
}

}  // namespace vuvoza
