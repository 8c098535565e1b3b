#pragma once

#include "model/project_file.h"
#include "model/record_db.h"
#include "params/device_lists.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace atelion::test {

struct DeviceRow
{
    int type; // 0 word, 1 bit
    const char *name;
    const char *maxNumber;
    const char *dataBit;
};

// A new project's settings, a protocol database of our own, and the message boxes captured.
class ParamsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        newProject(*store, "1234");
        setUiLanguage(Language::Chinese);
        setMessageHook([this](const MessageRequest &r) {
            messages.push_back(r);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override { setMessageHook({}); }

    // Protocols 0..count-1; protocol k uses `rows[k]` when given, else a plain D/M protocol.
    std::filesystem::path protocolDb(const std::vector<std::vector<DeviceRow>> &rows,
                                     int count = 12)
    {
        const auto file = std::filesystem::path(m_dir.path().toStdString()) / "QVRes.Dat";
        std::filesystem::remove(file);
        RecordDb db = RecordDb::create(file, "create table sort(Name TEXT)");
        db.execute("begin");
        for (int k = 0; k < count; ++k) {
            db.append("sort", {{"Name", std::string("Proto") + std::to_string(k)}});
            const std::string table = "No" + std::to_string(k + 1);
            db.execute("create table " + table +
                       "(Type INTEGER, Name TEXT, MaxNumber TEXT, DataBit TEXT)");
            const std::vector<DeviceRow> plain = {{0, "D", "9999", ""},
                                                  {0, "R", "999", ""},
                                                  {1, "M", "1023", "0"},
                                                  {1, "X", "377", "0"}};
            for (const DeviceRow &r :
                 k < static_cast<int>(rows.size()) && !rows[k].empty() ? rows[k] : plain) {
                db.append(table, {{"Type", static_cast<long long>(r.type)},
                                  {"Name", std::string(r.name)},
                                  {"MaxNumber", std::string(r.maxNumber)},
                                  {"DataBit", std::string(r.dataBit)}});
            }
        }
        db.execute("commit");
        return file;
    }

    // What OK and the command do together: validate (with the message box), then store.
    template <typename Dialog> bool confirmAndStore(Dialog &dialog)
    {
        if (!dialog.confirm()) {
            return false;
        }
        dialog.store(*store);
        return true;
    }

    std::vector<std::uint8_t> settingsBytes() const
    {
        const auto r = store->record(0);
        return {r.begin(), r.end()};
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    DeviceLists lists; // the program's current device lists, as the main window keeps them
    std::vector<MessageRequest> messages;
};

} // namespace atelion::test
