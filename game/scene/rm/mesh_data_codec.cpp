/*
 * Turns mesh data into a flat byte run and back. Encoding appends vertices, vertex colours and
 * faces as counted arrays, then each group field by field; decoding pulls the same items in the
 * same order through a bounds-checked cursor. It then checks that the parts agree with each other
 * before returning them. Values are copied as they lie in memory, so both ends must agree on type
 * layout and byte order, and a change to one function needs its twin in the other.
 */
#include "game/scene/rm/mesh_data_codec.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "game/scene/rm/error.h"

namespace rm {

namespace {

// Raw byte copies are only valid for such types; MeshGroup, which holds a string and a shared
// pointer, has to be written by field.
static_assert(std::is_trivially_copyable_v<MeshVertex> && std::is_trivially_copyable_v<MeshFace> &&
              std::is_trivially_copyable_v<Color>);

void Append(std::vector<char>& out, const void* bytes, std::size_t size) {
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (size == 0) return;
  const std::size_t at = out.size();
  out.resize(at + size);
  std::memcpy(out.data() + at, bytes, size);
}

template <typename T>
void Put(std::vector<char>& out, const T& value) {
  Append(out, &value, sizeof(T));
}

template <typename T>
void PutArray(std::vector<char>& out, const std::vector<T>& values) {
  Put(out, static_cast<std::uint64_t>(values.size()));
  Append(out, values.data(), values.size() * sizeof(T));
}

class Reader {
 public:
  Reader(const std::vector<char>& bytes, const std::string& file) : bytes_(bytes), file_(file) {}

  template <typename T>
  T Get() {
    T value;
    Take(&value, sizeof(T));
    return value;
  }
  template <typename T>
  std::vector<T> GetArray() {
    const auto count = Get<std::uint64_t>();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 100 bytes
    // left and 16-byte faces, up to 6 pass. Checking first also keeps a damaged count from causing
    // a huge allocation.
    if (count > (bytes_.size() - at_) / sizeof(T)) Fail();
    std::vector<T> values(static_cast<std::size_t>(count));
    Take(values.data(), values.size() * sizeof(T));
    return values;
  }
  std::string GetString() {
    const auto count = Get<std::uint64_t>();
    if (count > bytes_.size() - at_) Fail();
    std::string text(bytes_.data() + at_, static_cast<std::size_t>(count));
    at_ += static_cast<std::size_t>(count);
    return text;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }
  [[noreturn]] void Fail() const {
    throw Error("malformed mesh '" + file_ + "': the reader's result is incomplete");
  }

 private:
  void Take(void* to, std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap below zero.
    if (size > bytes_.size() - at_) Fail();
    if (size > 0) std::memcpy(to, bytes_.data() + at_, size);
    at_ += size;
  }

  // Held by reference: both arguments must outlive the reader.
  const std::vector<char>& bytes_;
  const std::string& file_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<char> EncodeMeshData(const MeshData& data) {
  std::vector<char> out;
  PutArray(out, data.vertices);
  PutArray(out, data.vertex_colors);
  PutArray(out, data.faces);
  Put(out, static_cast<std::uint64_t>(data.groups.size()));
  for (const MeshGroup& group : data.groups) {
    Put(out, group.diffuse);
    Put(out, group.power);
    Put(out, group.specular);
    Put(out, group.emissive);
    Put(out, static_cast<std::uint64_t>(group.texture_file.size()));
    Append(out, group.texture_file.data(), group.texture_file.size());
  }
  return out;
}

MeshData DecodeMeshData(const std::vector<char>& bytes, const std::string& file) {
  Reader in(bytes, file);
  MeshData data;
  data.vertices = in.GetArray<MeshVertex>();
  data.vertex_colors = in.GetArray<Color>();
  data.faces = in.GetArray<MeshFace>();
  const auto groups = in.Get<std::uint64_t>();
  // Every group takes more than one byte, so a larger count cannot be true.
  if (groups > bytes.size()) in.Fail();
  for (std::uint64_t g = 0; g < groups; ++g) {
    MeshGroup group;
    group.diffuse = in.Get<Color>();
    group.power = in.Get<float>();
    group.specular = in.Get<Color>();
    group.emissive = in.Get<Color>();
    group.texture_file = in.GetString();
    data.groups.push_back(std::move(group));
  }
  // Leftover bytes mean that the two sides disagree about the layout.
  if (!in.AtEnd()) in.Fail();
  if (!data.vertex_colors.empty() && data.vertex_colors.size() != data.vertices.size()) in.Fail();
  for (const MeshFace& face : data.faces) {
    // Indices count from 0, so one equal to the size is already outside.
    if (face.group >= data.groups.size()) in.Fail();
    for (std::uint32_t index : face.v) {
      if (index >= data.vertices.size()) in.Fail();
    }
  }
  return data;
}

}  // namespace rm
