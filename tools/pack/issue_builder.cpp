#include "tools/pack/issue_builder.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/pack/ansi_art.h"
#include "tools/pack/binary_text.h"
#include "tools/pack/picture.h"
#include "tools/pack/plain_text.h"
#include "tools/pack/xbin.h"

namespace pack {

namespace {

constexpr uint8_t SPARE_BYTE = 0xFF;

void copyField(char (&field)[ENTRY_TEXT_SIZE], const std::string& text) {
  std::memset(field, 0, sizeof field);  // NUL-terminated when shorter, zero behind the NUL
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

std::vector<uint8_t> readArticleFile(const ManifestArticle& article, const std::string& manifestName) {
  std::ifstream in(article.file, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(article.file, ec))
    throw PackError(manifestName, article.line, "cannot read the article's file " + article.file.string());
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw PackError(manifestName, article.line, "cannot read the article's file " + article.file.string());
  return bytes;
}

}  // namespace

std::vector<uint8_t> assembleIssue(const IssueSections& sections) {
  std::vector<uint8_t> index, data;
  for (const auto& section : sections) {
    int16_t count = static_cast<int16_t>(section.size());
    index.push_back(static_cast<uint8_t>(count & 0xFF));
    index.push_back(static_cast<uint8_t>(count >> 8));
    for (const IssueArticle& a : section) {
      ArticleEntry entry{};
      copyField(entry.title, a.title);
      copyField(entry.author, a.author);
      entry.offset = static_cast<uint32_t>(data.size());
      entry.lines = a.article.lines;
      entry.type = a.article.type;
      const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
      index.insert(index.end(), bytes, bytes + sizeof entry);
      data.insert(data.end(), a.article.data.begin(), a.article.data.end());
      if (a.article.type == AttrText) data.push_back(SPARE_BYTE);
    }
  }
  index.insert(index.end(), data.begin(), data.end());
  return index;
}

Article convertArticle(const ManifestArticle& article, const std::string& manifestName, Diagnostics& diagnostics) {
  std::vector<uint8_t> bytes = readArticleFile(article, manifestName);
  std::string name = article.file.string();
  switch (article.format) {
    case ArticleFormat::Text: return convertPlainText(bytes, name, {article.wrap});
    case ArticleFormat::Ansi: return convertAnsi(bytes, name, diagnostics);
    case ArticleFormat::Bin: return convertBinaryText(bytes, name, diagnostics);
    case ArticleFormat::XBin: return convertXBin(bytes, name, diagnostics);
    case ArticleFormat::Png: return convertPicture(bytes, name, {article.dither}, diagnostics);
  }
  throw PackError(name, 0, "has no converter");
}

std::vector<uint8_t> buildIssue(const Manifest& manifest, Diagnostics& diagnostics) {
  IssueSections sections;
  for (size_t k = 0; k < manifest.sections.size() && k < sections.size(); ++k) {
    for (const ManifestArticle& a : manifest.sections[k].articles) {
      if (!a.convertible) continue;
      try {
        sections[k].push_back({a.title, a.author, convertArticle(a, manifest.name, diagnostics)});
      } catch (const PackError& e) {
        diagnostics.refuse(e);
      }
    }
  }
  return assembleIssue(sections);
}

}  // namespace pack
