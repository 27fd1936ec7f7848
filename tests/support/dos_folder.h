// A test fixture for code that reads and writes DOS files: a fresh host folder of its own
// as the DOS current directory, and a machine on the test host attached to it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/test_host.h"

namespace pc::testing {

class DosFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name of its own from mkdtemp: a test's name (a parameterised one holds a '/') is no
    // folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zephy-dos-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    MachineConfig config;
    config.directory = dir;
    pcm = std::make_unique<TestPc>(config);
  }
  void TearDown() override {
    pcm.reset();
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
  }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path dir;
  std::unique_ptr<TestPc> pcm;
};

}  // namespace pc::testing
