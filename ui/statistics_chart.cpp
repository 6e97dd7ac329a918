#include "ui/statistics_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace vuvoza {

namespace {

constexpr QRgb kGround = 0xFFFFFF;
constexpr QRgb kAxis = 0x606060;
constexpr QRgb kBar = 0x4A7FC1;
constexpr QRgb kHintedBar = 0xB7CBE6;
constexpr QRgb kShortest = 0x1B1B1B;
constexpr QRgb kTime = 0xD9822B;
constexpr int kMargin = 4;

}  // namespace

QImage DrawStatisticsChart(const std::vector<ChartPoint>& points, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    const QRect plot(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin);
    p.setPen(QColor(kAxis));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    if (points.empty()) return image;

    // One slot per solve the chart can hold, so that the bars keep their
    // width as solves come in.
    const int slot = std::max(1, (plot.width() - 2) / kChartSolves);
    const int bar = std::max(1, slot - 2);
    int most = 1;
    double longest = 0;
    for (const ChartPoint& c : points) {
        most = std::max({most, c.turns, c.shortest.value_or(0)});
        longest = std::max(longest, c.seconds);
    }
    const int height = plot.height() - 2;
    const auto yOf = [&](double v, double top) {
        return plot.bottom() - 1 - static_cast<int>(v / top * (height - 1) + 0.5);
    };
    std::vector<QPoint> times;
    for (std::size_t i = 0; i < points.size() && i < std::size_t{kChartSolves}; ++i) {
        const ChartPoint& c = points[i];
        const int x = plot.left() + 2 + static_cast<int>(i) * slot;
        const int top = yOf(c.turns, most);
        p.fillRect(QRect(x, top, bar, plot.bottom() - top), QColor(c.hinted ? kHintedBar : kBar));
        if (c.shortest) {
            const int y = yOf(*c.shortest, most);
            p.fillRect(QRect(x - 1, y, bar + 2, 2), QColor(kShortest));
        }
        if (longest > 0) times.emplace_back(x + bar / 2, yOf(c.seconds, longest));
    }
    p.setPen(QPen(QColor(kTime), 1));
    for (std::size_t i = 1; i < times.size(); ++i) p.drawLine(times[i - 1], times[i]);
    for (const QPoint t : times) p.fillRect(QRect(t.x() - 1, t.y() - 1, 3, 3), QColor(kTime));
    return image;
}

StatisticsChart::StatisticsChart(QWidget* parent) : QWidget(parent) {
    setFixedSize(kChartWidth, kChartHeight);
}

void StatisticsChart::SetPoints(std::vector<ChartPoint> points) {
    points_ = std::move(points);
    update();
}

void StatisticsChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, DrawStatisticsChart(points_, size()));
}

}  // namespace vuvoza
