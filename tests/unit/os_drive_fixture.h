// A virtual PC whose drive C: is a fresh scratch folder, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/pc.h"

namespace zrk::test {

// Gives each test its own PC and an empty host folder as its current drive. The helpers work on
// the host side, past the DOS layer, so a test can prepare or check files independently of the
// code it tests. Derived fixtures must call this SetUp before they use the drive.
class DriveTest : public ::testing::Test {
 protected:
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  std::string root;

  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/zrk_drive_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    ASSERT_TRUE(pc->dos.set_drive(root));
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have changed the folder's permissions, which would block the removal. With an
    // error_code neither call throws for a file system error.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root, ec);
  }

  std::string host(const std::string& rel) const { return root + "/" + rel; }
  void put_file(const std::string& rel, const std::string& data) const {
    std::ofstream(host(rel), std::ios::binary) << data;
  }
  std::string file_text(const std::string& rel) const {
    std::ifstream f(host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  bool exists(const std::string& rel) const { return std::filesystem::exists(host(rel)); }
  void make_dir(const std::string& rel) const { std::filesystem::create_directories(host(rel)); }
};

}  // namespace zrk::test
