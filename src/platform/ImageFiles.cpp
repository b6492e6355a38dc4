#include "platform/ImageFiles.h"

#include <QHash>
#include <QImageReader>
#include <QtEndian>

namespace imagefiles {

namespace {

void Put16(QByteArray& out, quint16 v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}
void Put32(QByteArray& out, quint32 v) {
  Put16(out, quint16(v & 0xFFFF));
  Put16(out, quint16(v >> 16));
}

QByteArray IcoBitmap(const QImage& source) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  QByteArray out;
  Put32(out, 40);
  Put32(out, quint32(w));
  Put32(out, quint32(h * 2));  // colour rows and mask rows
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.append(char(qBlue(line[x])));
      out.append(char(qGreen(line[x])));
      out.append(char(qRed(line[x])));
      out.append(char(qAlpha(line[x])));
    }
  }
  const int maskStride = ((w + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(maskStride, '\0');
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(line[x]) < 128) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}

// LZW of the pixel indices, in GIF's variable-width codes.
class CodeWriter {
 public:
  void Write(int code, int size) {
    acc_ |= quint32(code) << bits_;
    bits_ += size;
    while (bits_ >= 8) {
      bytes_.append(char(acc_ & 0xFF));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  QByteArray Finish() {
    if (bits_ > 0) bytes_.append(char(acc_ & 0xFF));
    return bytes_;
  }

 private:
  QByteArray bytes_;
  quint32 acc_ = 0;
  int bits_ = 0;
};

QByteArray Lzw(const QByteArray& pixels) {
  const int clear = 256, eoi = 257;
  CodeWriter w;
  QHash<quint32, int> dict;
  int next = 258, size = 9;
  w.Write(clear, size);
  if (pixels.isEmpty()) {
    w.Write(eoi, size);
    return w.Finish();
  }
  int prefix = quint8(pixels[0]);
  for (int i = 1; i < pixels.size(); ++i) {
    const int k = quint8(pixels[i]);
    const quint32 key = (quint32(prefix) << 8) | quint32(k);
    const auto found = dict.constFind(key);
    if (found != dict.constEnd()) {
      prefix = *found;
      continue;
    }
    w.Write(prefix, size);
    if (next < 4096) {
      dict.insert(key, next++);
      if (next > (1 << size) && size < 12) ++size;
    } else {
      w.Write(clear, size);
      dict.clear();
      next = 258;
      size = 9;
    }
    prefix = k;
  }
  w.Write(prefix, size);
  w.Write(eoi, size);
  return w.Finish();
}

// An image's data: minimum code size, the LZW codes in sub-blocks of at most
// 255 bytes, and the empty block that ends them.
void AppendImageData(QByteArray& out, const QByteArray& pixels) {
  out.append(char(8));
  const QByteArray data = Lzw(pixels);
  for (int i = 0; i < data.size(); i += 255) {
    const QByteArray block = data.mid(i, 255);
    out.append(char(block.size()));
    out.append(block);
  }
  out.append('\0');
}

// The colours of a picture merged for a palette of at most `most` entries:
// the fewest low bits of red, green and blue dropped that leave no more
// buckets than that, each bucket numbered from `first` in the order its
// first colour came. Every colour is opaque.
class ColourBuckets {
 public:
  ColourBuckets(const QList<QRgb>& colours, int most, int first) {
    for (;; ++drop_) {
      index_.clear();
      for (QRgb c : colours) {
        const QRgb b = Bucket(c);
        if (!index_.contains(b)) index_.insert(b, int(index_.size()) + first);
        if (index_.size() > most) break;
      }
      if (index_.size() <= most) return;
    }
  }
  int Count() const { return int(index_.size()); }
  int Index(QRgb c) const { return index_.value(Bucket(c)); }

 private:
  QRgb Bucket(QRgb c) const {
    const int m = 0xFF & ~((1 << drop_) - 1);
    return qRgb(qRed(c) & m, qGreen(c) & m, qBlue(c) & m);
  }
  int drop_ = 0;
  QHash<QRgb, int> index_;
};

// The mean colour of each palette entry: per entry the sums of red, green
// and blue and the count of pixels.
class MeanColours {
 public:
  explicit MeanColours(int entries) : sums_(4 * entries, 0) {}
  void Add(int i, QRgb c) {
    sums_[4 * i] += qRed(c);
    sums_[4 * i + 1] += qGreen(c);
    sums_[4 * i + 2] += qBlue(c);
    sums_[4 * i + 3] += 1;
  }
  bool Any(int i) const { return sums_[4 * i + 3] != 0; }
  // Entry i's mean, rounded; black for an entry no pixel took.
  void Append(QByteArray& out, int i) const {
    const qint64 n = sums_[4 * i + 3];
    for (int k = 0; k < 3; ++k) out.append(n ? char((sums_[4 * i + k] + n / 2) / n) : '\0');
  }

 private:
  QList<qint64> sums_;
};

// The file's signature and its screen: w x h, a global colour table of 256
// entries that follows, background colour 0.
void AppendScreen(QByteArray& out, int w, int h) {
  out.append("GIF89a");
  Put16(out, quint16(w));
  Put16(out, quint16(h));
  out.append(char(0xF7));
  out.append('\0');
  out.append('\0');
}

// An image of w x h at the screen's top left, without a table of its own.
void AppendImageStart(QByteArray& out, int w, int h) {
  out.append(',');
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, quint16(w));
  Put16(out, quint16(h));
  out.append('\0');
}

}  // namespace

QByteArray EncodeIco(const QList<QImage>& images) {
  QByteArray out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, quint16(images.size()));
  QList<QByteArray> bodies;
  for (const QImage& img : images) bodies.append(IcoBitmap(img));
  quint32 offset = 6 + 16 * quint32(images.size());
  for (int i = 0; i < images.size(); ++i) {
    const QImage& img = images[i];
    out.append(char(img.width() >= 256 ? 0 : img.width()));
    out.append(char(img.height() >= 256 ? 0 : img.height()));
    out.append('\0');
    out.append('\0');
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, quint32(bodies[i].size()));
    Put32(out, offset);
    offset += quint32(bodies[i].size());
  }
  for (const QByteArray& b : bodies) out.append(b);
  return out;
}

QByteArray EncodeGif(const QImage& source, const QColor& matte) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  const auto shown = [&matte](QRgb c) {
    const int a = qAlpha(c);
    const auto mix = [a](int colour, int under) { return (colour * a + under * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(c), matte.red()), mix(qGreen(c), matte.green()), mix(qBlue(c), matte.blue()));
  };
  // Palette: index 0 is transparent; the opaque colours take at most 255.
  QList<QRgb> opaque;
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(line[x]) > 0) opaque.append(shown(line[x]));
  }
  const ColourBuckets buckets(opaque, 255, 1);
  MeanColours means(buckets.Count() + 1);
  for (QRgb c : opaque) means.Add(buckets.Index(c), c);
  QByteArray pixels;
  pixels.reserve(w * h);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) pixels.append(char(qAlpha(line[x]) > 0 ? buckets.Index(shown(line[x])) : 0));
  }

  QByteArray out;
  AppendScreen(out, w, h);
  for (int i = 0; i < 256; ++i) {
    if (i == 0) out.append(3, char(0xFF));
    else if (i > buckets.Count() || !means.Any(i)) out.append(3, '\0');
    else means.Append(out, i);
  }
  // Graphic control: index 0 transparent.
  out.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
  AppendImageStart(out, w, h);
  AppendImageData(out, pixels);
  out.append(';');
  return out;
}

QByteArray EncodeAnimatedGif(const QList<QImage>& frames, int delayCs) {
  if (frames.isEmpty()) return {};
  const int w = frames[0].width(), h = frames[0].height();
  QList<QImage> images;
  for (const QImage& f : frames)
    images.append(f.convertToFormat(QImage::Format_RGB32).copy(0, 0, w, h));
  // One palette of at most 256 colours for every frame.
  QList<QRgb> colours;
  colours.reserve(qsizetype(w) * h * images.size());
  for (const QImage& img : images)
    for (int y = 0; y < h; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < w; ++x) colours.append(line[x]);
    }
  const ColourBuckets buckets(colours, 256, 0);
  MeanColours means(256);
  QList<QByteArray> pixels;
  for (qsizetype f = 0; f < images.size(); ++f) {
    QByteArray px;
    px.reserve(w * h);
    for (qsizetype p = f * w * h; p < (f + 1) * w * h; ++p) {
      const int i = buckets.Index(colours[p]);
      means.Add(i, colours[p]);
      px.append(char(i));
    }
    pixels.append(px);
  }
  QByteArray out;
  AppendScreen(out, w, h);
  for (int i = 0; i < 256; ++i) means.Append(out, i);
  out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
  for (const QByteArray& px : pixels) {
    out.append("\x21\xF9\x04\x04", 4);  // keep the frame, no transparency
    Put16(out, quint16(delayCs));
    out.append('\0');
    out.append('\0');
    AppendImageStart(out, w, h);
    AppendImageData(out, px);
  }
  out.append(';');
  return out;
}

QImage ReadImageAt(const QString& path, QSize pixels) {
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  const auto covers = [pixels](const QImage& img) {
    return img.width() >= pixels.width() && img.height() >= pixels.height();
  };
  const auto area = [](const QImage& img) { return qint64(img.width()) * img.height(); };
  QImage chosen;
  do {
    const QImage img = reader.read();
    if (img.isNull()) break;
    if (pixels.isEmpty()) return img;
    const bool better = chosen.isNull() || (covers(chosen) ? covers(img) && area(img) < area(chosen)
                                                           : covers(img) || area(img) > area(chosen));
    if (better) chosen = img;
    if (img.size() == pixels) break;
  } while (reader.jumpToNextImage());
  if (chosen.isNull() || chosen.size() == pixels) return chosen;
  return chosen.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace imagefiles
