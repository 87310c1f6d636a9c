/*
 * Keeps an off-screen picture of the bound engine's spectrum and paints it with a receive marker
 * on top. RedrawFromEngine looks up the engine by handle, reads the carrier and span of channel 0,
 * lets followCarrier move the visible band if needed, then either pushes one waterfall line onto
 * the top of the picture or redraws the whole spectrum trace. paintEvent copies the picture and
 * adds the carrier line and the signal's extent. A left click retunes channel 0 of the last engine
 * drawn. Changing the span or the type clears the picture, since old lines no longer match the new
 * scale.
 */
#include "XMMVView.h"

#include "Engine.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The only spans setWWidthFreq accepts.
constexpr std::array<int, 4> kSpans = {500, 1000, 2000, 3000};
// Half the sample rate: followCarrier keeps the top of the shown band at or below it.
constexpr double kTopHz = digimode::kSampleRate / 2.0;

} // namespace

TXMMVView::TXMMVView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(100, 40);
    resize(586, 120);
    setCursor(Qt::CrossCursor);
}

void TXMMVView::setWWidthFreq(int hz)
{
    // Nearest span, with ties going to the smaller one because the test is strict: 1400 gives 1000
    // (400 away, not 600), and 750 keeps 500.
    int best = kSpans.front();
    for (int span : kSpans)
        if (std::abs(span - hz) < std::abs(best - hz))
            best = span;
    if (best == widthHz_)
        return;
    widthHz_ = best;
    // A new span starts a new picture: old lines would be on another scale.
    picture_.fill(Qt::black);
    // With no carrier known yet (-1), the target is the middle of the first span, widthHz_/2.
    followCarrier(carrierHz_ >= 0.0 ? carrierHz_ : widthHz_ / 2.0);
    update();
}

void TXMMVView::setWType(int type)
{
    // Any nonzero value means waterfall.
    type_ = type == 0 ? 0 : 1;
    picture_.fill(Qt::black);
    update();
}

int TXMMVView::ViewPalette(int index) const
{
    return index == 0 ? paletteValue_ : 0;
}

void TXMMVView::setViewPalette(int index, int value)
{
    if (index != 0)
        return;
    paletteValue_ = value;
    palette_.setPalette(value);
    update();
}

double TXMMVView::frequencyAt(int x) const
{
    // Linear mapping over the widget width, held at 1 or more so a zero width cannot divide by
    // zero: base 1000 Hz, span 3000 Hz, 600 px, x=300 gives 2500 Hz.
    return baseHz_ + double(x) * widthHz_ / std::max(1, width());
}

void TXMMVView::followCarrier(double carrierHz)
{
    // The picture keeps still while the carrier stays in the middle four fifths of it;
    // otherwise it is moved to put the carrier in the centre.
    if (carrierHz >= baseHz_ + 0.1 * widthHz_ && carrierHz <= baseHz_ + 0.9 * widthHz_)
        return;
    // With base 0 and span 3000, the view stays still for a carrier between 300 and 2700 Hz.
    // Otherwise the base is clamped: a carrier at 200 Hz with a 1000 Hz span gives -300, which
    // becomes 0.
    baseHz_ = std::clamp(carrierHz - widthHz_ / 2.0, 0.0, kTopHz - widthHz_);
    // The picture is still null when the span changes before the first frame.
    if (!picture_.isNull())
        picture_.fill(Qt::black);
}

double TXMMVView::dbAt(const std::vector<float> &frameDb, double binHz, double hz) const
{
    // The negated test also rejects a NaN bin width; an empty frame draws at the floor level.
    if (frameDb.empty() || !(binHz > 0.0))
        return digimode::Spectrum::kFloorDb;
    // Nearest bin, clamped at both ends so frequencies beyond the frame reuse its edge bins: 1503
    // Hz with 10 Hz bins gives bin 150.
    const auto bin = std::size_t(std::clamp(std::lround(hz / binHz), 0L, long(frameDb.size()) - 1));
    const float db = frameDb[bin];
    return std::isfinite(db) ? db : digimode::Spectrum::kFloorDb;
}

void TXMMVView::RedrawFromEngine(int handle)
{
    TMMVARI *engine = TMMVARI::fromHandle(handle);
    if (!engine)
        return;
    // Remembered only so that clicks can retune this engine.
    engine_ = engine;
    // A size change here starts a fresh black picture, dropping the older lines.
    if (picture_.size() != size()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(Qt::black);
    }
    carrierHz_ = engine->ChannelCarrier(0);
    spanHz_ = engine->ChannelSpan(0);
    // The base moves before drawing, so the new line already uses the columns of the new band.
    followCarrier(carrierHz_);
    const std::vector<float> &frame = engine->spectrumDb();
    // The palette sees the frame before any column is coloured from it.
    palette_.follow(frame);
    if (type_ == 1)
        drawWaterfallLine(frame, engine->spectrumBinHz());
    else
        drawSpectrum(frame, engine->spectrumBinHz());
    update();
}

void TXMMVView::drawWaterfallLine(const std::vector<float> &frameDb, double binHz)
{
    if (picture_.height() < 1)
        return;
    // Older lines move down by one; the new one goes on top.
    const qsizetype line = picture_.bytesPerLine();
    uchar *bits = picture_.bits();
    // The copy overlaps, hence memmove. Whole scanlines, padding included, move down by one row
    // and the bottom row is dropped.
    std::memmove(bits + line, bits, std::size_t(line) * std::size_t(picture_.height() - 1));
    auto *top = reinterpret_cast<QRgb *>(picture_.scanLine(0));
    for (int x = 0; x < picture_.width(); ++x)
        top[x] = palette_.colour(palette_.levelOf(dbAt(frameDb, binHz, frequencyAt(x))));
}

void TXMMVView::drawSpectrum(const std::vector<float> &frameDb, double binHz)
{
    // The spectrum view keeps no history: each frame redraws the whole picture.
    picture_.fill(Qt::black);
    QPainter painter(&picture_);
    painter.setPen(QColor(palette_.colour(0.75)));
    const int h = picture_.height();
    QPointF previous;
    for (int x = 0; x < picture_.width(); ++x) {
        const double level = palette_.levelOf(dbAt(frameDb, binHz, frequencyAt(x)));
        // Level 1 lands on row 0 and level 0 on the bottom row: with a height of 120, level 0.75
        // gives y = 119 × 0.25 = 29.75.
        const QPointF point(x, (h - 1) * (1.0 - level));
        // The first column only sets the starting point.
        if (x > 0)
            painter.drawLine(previous, point);
        previous = point;
    }
}

void TXMMVView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, picture_);
    // The base is never negative, so a carrier of -1 (none yet) draws no line.
    if (carrierHz_ >= baseHz_ && carrierHz_ <= baseHz_ + widthHz_) {
        // Base 1000 Hz, span 3000 Hz, 600 px, carrier 1750 Hz gives x = 750 × 600 / 3000 = 150.
        const int x = int(std::lround((carrierHz_ - baseHz_) * width() / widthHz_));
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(x, 0, x, height());
        painter.setBrush(Qt::red);
        painter.drawPolygon(QPolygon({QPoint(x - 4, 0), QPoint(x + 4, 0), QPoint(x, 6)}));
    }
    // The whole signal, so a click anywhere on its trace is seen to catch it.
    const auto [left, right] = markerColumns();
    // When the signal lies wholly outside the view, both ends clamp to the same edge column and
    // nothing is drawn.
    if (right > left) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(left, 1, right, 1);
        painter.drawLine(left, 0, left, 8);
        painter.drawLine(right, 0, right, 8);
    }
}

std::pair<int, int> TXMMVView::markerColumns() const
{
    if (carrierHz_ < 0.0 || spanHz_ <= 0.0)
        return {0, 0};
    auto column = [this](double hz) {
        // Base 0, span 3000 Hz, 600 px, carrier 1500 Hz, signal 250 Hz gives columns 275 and 325.
        return int(std::clamp<long>(std::lround((hz - baseHz_) * width() / widthHz_), 0, width() - 1));
    };
    return {column(carrierHz_ - spanHz_ / 2.0), column(carrierHz_ + spanHz_ / 2.0)};
}

void TXMMVView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !engine_)
        return;
    const double hz = frequencyAt(int(event->position().x()));
    // Rounded to whole Hz. The values read back below are those the engine reports; the view
    // itself moves only at the next redraw.
    engine_->setChannelCarrier(0, int(std::lround(hz)));
    carrierHz_ = engine_->ChannelCarrier(0);
    spanHz_ = engine_->ChannelSpan(0);
    update();
}

void TXMMVView::resizeEvent(QResizeEvent *)
{
    if (picture_.size() == size())
        return;
    // The old picture is kept at the top-left: growing adds black, shrinking crops.
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(Qt::black);
    if (!picture_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture_);
    }
    picture_ = resized;
}
