// DictionaryEncoder: encodes a Dictionary again and again (the periodic save) into storage
// kept between calls. Its document is brought up to date in place: entries, lists and
// records keep their nodes, numbers are overwritten and strings reuse their room, so once a
// dictionary of that shape has been encoded, encoding it again allocates nothing. The bytes
// are always those of Encode (Encoding.hpp), which uses this encoder too.
#pragma once

#include <memory>
#include <string>

#include "engine/serial/Dictionary.hpp"
#include "engine/serial/Encoding.hpp"

namespace engine::serial {

class DictionaryEncoder {
 public:
  DictionaryEncoder();
  ~DictionaryEncoder();
  DictionaryEncoder(const DictionaryEncoder&) = delete;
  DictionaryEncoder& operator=(const DictionaryEncoder&) = delete;

  // Replaces `out` with the encoding of `dictionary`. Throws EncodeError as Encode does;
  // `out` is then empty.
  void Encode(const Dictionary& dictionary, Encoding encoding, std::string& out);

 private:
  struct Kept;  // the document and the writer
  std::unique_ptr<Kept> kept;
};

}  // namespace engine::serial
