#pragma once

#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/CSpec.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Device {

class CExtract;

// The loaded device specification folder: one CSpec per model file
// ("<model>.json"), each given the value table and the channel table of its
// category ("<category>.value", "<category>.channel"), which all models of a
// category share. After loadAll() the manager is only read, through the
// query front end it owns (getExtract()).
class CSpecManager
{
public:
    explicit CSpecManager(std::filesystem::path folder);
    ~CSpecManager();
    CSpecManager(const CSpecManager&) = delete;
    CSpecManager& operator=(const CSpecManager&) = delete;

    // "device/spec" under `executableFolder`, or an empty path when nothing
    // exists there.
    static std::filesystem::path folderBeside(const std::filesystem::path& executableFolder);

    // Loads every model file of the folder (not its sub-folders), in file
    // name order, then registers the key formats of the front end. True when
    // every file loaded; an empty folder gives true and no models. A folder
    // that cannot be listed gives false. A model whose category is not a
    // plain file name (a path separator or "..") fails.
    bool loadAll();

    // The query front end, created with the manager; it lives as long as the
    // manager does.
    CExtract* getExtract() const;

    // The model whose file name without ".json" is `model` (case-sensitive);
    // null when there is none.
    const CSpec* findSpec(const std::string& model) const;

    // Appends the "ui-model-name" of every model whose "classify" is
    // `classify`, in load order.
    void getModelsByClassify(TextList& models, const std::string& classify) const;
    // Appends every classify in ascending order, then removes adjacent
    // duplicates from the whole list.
    void getClassifies(TextList& classifies) const;

    const std::filesystem::path& folder() const;

private:
    std::vector<std::filesystem::path> modelFiles(bool& listed) const;
    std::unique_ptr<CSpec> loadSpec(const std::filesystem::path& file);
    const CParamValueTable* loadValueTable(const std::string& category);
    const CParamChannelTable* loadChannelTable(const std::string& category);

    std::filesystem::path m_folder;
    // Declared first of the parts, so that it goes last.
    std::unique_ptr<CExtract> m_extract;
    // Declared before the models, so that the models go first.
    std::map<std::string, std::unique_ptr<CParamChannelTable>> m_channelTables;
    std::map<std::string, std::unique_ptr<CParamValueTable>> m_valueTables;
    std::map<std::string, std::unique_ptr<CSpec>> m_specs;
    std::multimap<std::string, std::string> m_classifyIndex;
};

} // namespace Device
