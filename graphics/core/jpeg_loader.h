// TJpegLoader: a reusable row-streaming JPEG decoder for pictures held in memory (the
// motion movie decoder's frames). It keeps one libjpeg decompression state and one row
// buffer across frames and hands every decoded row to a sink.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace nax {

class MemoryStream;

// Receives a decoded picture row by row.
class JpegRowSink {
 public:
  static constexpr int kGreyFormat = 3;    // one byte per pixel
  static constexpr int kColourFormat = 6;  // R, G, B bytes per pixel

  virtual ~JpegRowSink() = default;
  virtual void OnJpegHeader(int width, int height, int format) = 0;
  virtual void OnGreyRow(const uint8_t* row, int rowIndex) = 0;
  virtual void OnColourRow(const uint8_t* row, int rowIndex) = 0;
};

class TJpegLoader {
 public:
  TJpegLoader();
  ~TJpegLoader();
  TJpegLoader(const TJpegLoader&) = delete;
  TJpegLoader& operator=(const TJpegLoader&) = delete;

  // Decodes the bytes from the stream's position to its end: greyscale data stays
  // greyscale, everything else becomes RGB. False for a missing or empty stream or data
  // the decoder rejects (the sink may then have seen some rows).
  bool Decode(const MemoryStream* stream, JpegRowSink& sink);

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::vector<uint8_t> row_;
};

}  // namespace nax
