#include "platform/ImageFiles.h"

#include <QHash>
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

QByteArray EncodeGif(const QImage& source) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  // Palette: index 0 is transparent; colours are merged by dropping low
  // bits until at most 255 remain, each bucket taking its mean colour.
  QList<QRgb> opaque;
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(line[x]) >= 128) opaque.append(line[x] | 0xFF000000u);
  }
  int drop = 0;
  QHash<QRgb, int> bucketOf;
  const auto bucket = [&drop](QRgb c) {
    const int m = 0xFF & ~((1 << drop) - 1);
    return qRgb(qRed(c) & m, qGreen(c) & m, qBlue(c) & m);
  };
  for (;; ++drop) {
    bucketOf.clear();
    for (QRgb c : opaque) {
      const QRgb b = bucket(c);
      if (!bucketOf.contains(b)) bucketOf.insert(b, int(bucketOf.size()) + 1);
      if (bucketOf.size() > 255) break;
    }
    if (bucketOf.size() <= 255) break;
  }
  QList<qint64> sums(4 * (bucketOf.size() + 1), 0);
  for (QRgb c : opaque) {
    const int i = bucketOf.value(bucket(c));
    sums[4 * i] += qRed(c);
    sums[4 * i + 1] += qGreen(c);
    sums[4 * i + 2] += qBlue(c);
    sums[4 * i + 3] += 1;
  }
  QByteArray pixels;
  pixels.reserve(w * h);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x)
      pixels.append(char(qAlpha(line[x]) >= 128 ? bucketOf.value(bucket(line[x] | 0xFF000000u)) : 0));
  }

  QByteArray out("GIF89a");
  Put16(out, quint16(w));
  Put16(out, quint16(h));
  out.append(char(0xF7));  // global colour table of 256 entries
  out.append('\0');
  out.append('\0');
  for (int i = 0; i < 256; ++i) {
    if (i == 0 || i > bucketOf.size() || sums[4 * i + 3] == 0) {
      out.append(3, i == 0 ? char(0xFF) : '\0');
      continue;
    }
    const qint64 n = sums[4 * i + 3];
    for (int k = 0; k < 3; ++k) out.append(char((sums[4 * i + k] + n / 2) / n));
  }
  // Graphic control: index 0 transparent.
  out.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
  out.append(',');
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, quint16(w));
  Put16(out, quint16(h));
  out.append('\0');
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
  // One palette for every frame, merged as EncodeGif merges its colours.
  int drop = 0;
  QHash<QRgb, int> bucketOf;
  const auto bucket = [&drop](QRgb c) {
    const int m = 0xFF & ~((1 << drop) - 1);
    return qRgb(qRed(c) & m, qGreen(c) & m, qBlue(c) & m);
  };
  for (;; ++drop) {
    bucketOf.clear();
    for (const QImage& img : images) {
      for (int y = 0; y < h && bucketOf.size() <= 256; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w && bucketOf.size() <= 256; ++x) {
          const QRgb b = bucket(line[x]);
          if (!bucketOf.contains(b)) bucketOf.insert(b, int(bucketOf.size()));
        }
      }
    }
    if (bucketOf.size() <= 256) break;
  }
  QList<qint64> sums(4 * 256, 0);
  QList<QByteArray> pixels;
  for (const QImage& img : images) {
    QByteArray px;
    px.reserve(w * h);
    for (int y = 0; y < h; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        const int i = bucketOf.value(bucket(line[x]));
        sums[4 * i] += qRed(line[x]);
        sums[4 * i + 1] += qGreen(line[x]);
        sums[4 * i + 2] += qBlue(line[x]);
        sums[4 * i + 3] += 1;
        px.append(char(i));
      }
    }
    pixels.append(px);
  }
  QByteArray out("GIF89a");
  Put16(out, quint16(w));
  Put16(out, quint16(h));
  out.append(char(0xF7));
  out.append('\0');
  out.append('\0');
  for (int i = 0; i < 256; ++i) {
    const qint64 n = sums[4 * i + 3];
    for (int k = 0; k < 3; ++k) out.append(n ? char((sums[4 * i + k] + n / 2) / n) : '\0');
  }
  out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
  for (const QByteArray& px : pixels) {
    out.append("\x21\xF9\x04\x04", 4);  // keep the frame, no transparency
    Put16(out, quint16(delayCs));
    out.append('\0');
    out.append('\0');
    out.append(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, quint16(w));
    Put16(out, quint16(h));
    out.append('\0');
    AppendImageData(out, px);
  }
  out.append(';');
  return out;
}

}  // namespace imagefiles
