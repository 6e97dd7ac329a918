#include "tests/ui/window_support.h"
using namespace vuvoza;
using namespace vuvoza::testing;
class TouchTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ClearStore(); }
};
int main(int argc, char* argv[]) {
    return RunWindowTests<TouchTest>(argc, argv);
}
#include "touch_test.moc"
