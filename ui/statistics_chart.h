// The chart of the Statistics window: the last solves of one size and kind,
// oldest on the left. Each solve is a bar of its turns (paler where a hint
// turned the board) with a dark mark at the shortest way where it is known,
// and the times join in a line on a scale of their own. Drawn with QPainter
// without smoothing or text, so that one picture is the same pixels on every
// desktop; the window says in words what the bars and the line stand for.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "play/statistics.h"

namespace vuvoza {

// The chart of `points` (oldest first, at most kChartSolves) on an image of
// `size`, in device-independent pixels.
QImage DrawStatisticsChart(const std::vector<ChartPoint>& points, QSize size);

class StatisticsChart final : public QWidget {
public:
    explicit StatisticsChart(QWidget* parent = nullptr);
    void SetPoints(std::vector<ChartPoint> points);
    const std::vector<ChartPoint>& points() const { return points_; }
    QSize sizeHint() const override { return {kChartWidth, kChartHeight}; }

    static constexpr int kChartWidth = 304, kChartHeight = 120;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ChartPoint> points_;
};

}  // namespace vuvoza
