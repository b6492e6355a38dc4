/*
 * Feeds painting into a test's own record. A QPainter opened on the device draws through the
 * engine the device owns, and that engine appends text items and lines to the DrawnPage given by
 * the caller. Device and engine hold just a pointer to that page, so it must outlive both.
 * Pixmaps, images, rectangles, paths and polygons are accepted and dropped, so they leave no trace
 * to test.
 */
#pragma once
// A paint device that keeps what is drawn on it instead of printing: the
// texts with their font and baseline, and the lines. 1440 dots an inch, so
// its units are twips; a US Letter page inside a half-inch margin.
#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <memory>

struct DrawnText {
  QString text;
  double points = 0;
  bool bold = false;
  QPointF at;  // baseline start, twips
};

struct DrawnPage {
  QList<DrawnText> texts;
  QList<QLineF> lines;
  // The texts in drawing order.
  QStringList Strings() const {
    QStringList out;
    for (const DrawnText& t : texts) out << t.text;
    return out;
  }
  // Takes the first exact match in drawing order, or null. The pointer goes into the list, so
  // drawing more text may invalidate it.
  const DrawnText* Find(const QString& text) const {
    for (const DrawnText& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
};

class RecordingEngine : public QPaintEngine {
 public:
  // Claiming all features keeps QPainter from emulating any, so text arrives as text.
  explicit RecordingEngine(DrawnPage* page) : QPaintEngine(QPaintEngine::AllFeatures), page_(page) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawRects(const QRectF*, int) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawLines(const QLineF* lines, int n) override {
    for (int i = 0; i < n; ++i) page_->lines.append(lines[i]);
  }
  void drawTextItem(const QPointF& p, const QTextItem& ti) override {
    page_->texts.append({ti.text(), ti.font().pointSizeF(), ti.font().bold(), p});
  }

 private:
  DrawnPage* page_;
};

class RecordingDevice : public QPaintDevice {
 public:
  static constexpr int kWidth = 11520;   // 8 inches
  static constexpr int kHeight = 15120;  // 10.5 inches
  explicit RecordingDevice(DrawnPage* page, int orientation)
      : engine_(page), landscape_(orientation == 2) {}
  // Qt declares this getter const yet paints through the result, hence the cast.
  QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine_); }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return landscape_ ? kHeight : kWidth;
      case PdmHeight: return landscape_ ? kWidth : kHeight;
      // Multiplying before dividing keeps the precision: 11520 * 254 / 14400 gives 203 mm, and
      // 15120 gives 266, both rounded down.
      case PdmWidthMM: return (landscape_ ? kHeight : kWidth) * 254 / 14400;
      case PdmHeightMM: return (landscape_ ? kWidth : kHeight) * 254 / 14400;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 1440;
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  RecordingEngine engine_;
  bool landscape_;
};
