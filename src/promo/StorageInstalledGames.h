#pragma once
// The list of the maker's game keys on this device, shared with the maker's other games
// through fixed places outside the private directory, and sent with the client's requests.
#include <string>
#include <vector>

class StorageInstalledGames {
public:
    static constexpr const char* DIRECTORY = "tavimoinstalledList";
    static constexpr const char* FILE_NAME = "installedGames.str";
    static constexpr int DIR_APP = 0;
    static constexpr int DIR_DOC = 1;
    static constexpr int DIR_USER = 2;

    // Probes, loads and adds key (saving only when it was new).
    explicit StorageInstalledGames(const std::string& key);

    void installedGamesAdd(const std::string& game);
    void installedGamesRemoveThis(const std::string& game);
    // The keys joined by ",".
    [[nodiscard]] std::string istalledGames() const;
    [[nodiscard]] const std::vector<std::string>& list() const { return _istalledGames; }
    [[nodiscard]] bool externalWrite() const { return _externalWrite; }

private:
    void load();
    void save();
    void addFrom(const std::string& text);

    bool _externalWrite = false;
    std::vector<std::string> _istalledGames;
};
