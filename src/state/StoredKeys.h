#pragma once
// The stored keys, written once: every component that reads or writes the store names its keys
// from here. Composed keys are the literal and plain decimal numbers, no separator.

#include <string>
#include <string_view>

namespace bus::keys {

/// Flags hold this for yes; anything else is no.
inline constexpr int kYes = 3;

// Start-up and money.
inline constexpr std::string_view FirstRun = "FirstRun";
inline constexpr std::string_view Money = "rp";
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Sea = "Sea";

// Vehicles.
inline constexpr std::string_view CarID = "CarID";
inline constexpr std::string_view Car = "Car";
inline constexpr std::string_view Engine = "Engine";
inline constexpr std::string_view Speed = "Speed";
inline constexpr std::string_view Brake = "Brake";
inline constexpr std::string_view CarColor = "CarColor";
inline constexpr std::string_view NeonColor = "NeonColor";
/// V + Livery = the body livery fitted to vehicle V (0: none); the other extras name their stems in
/// the scene.
inline constexpr std::string_view Livery = "livery";

// Accessories: V + stem + I = 3 when item I is owned for vehicle V; V + selected = the item fitted.
inline constexpr std::string_view Ring = "Ring";
inline constexpr std::string_view RingID = "RingID";
inline constexpr std::string_view Mirror = "Mirror";
inline constexpr std::string_view MirrorID = "MirrorID";
inline constexpr std::string_view Spoiler = "Spoiler";
inline constexpr std::string_view SpoilerID = "SpoilerID";
inline constexpr std::string_view Tires = "tires";
inline constexpr std::string_view TiresID = "tiresid";
inline constexpr std::string_view Wing = "wing";
inline constexpr std::string_view WingID = "wingid";
inline constexpr std::string_view Tameng = "tameng";
inline constexpr std::string_view TamengID = "tamengid";
inline constexpr std::string_view Paket = "paket";
inline constexpr std::string_view PaketID = "paketid";
inline constexpr std::string_view Kepet = "kepet";
inline constexpr std::string_view KepetID = "kepetid";
inline constexpr std::string_view Spion = "spion";
inline constexpr std::string_view SpionID = "spionid";
inline constexpr std::string_view Boneka = "boneka";
inline constexpr std::string_view BonekaID = "bonekaid";

// Driving and settings.
inline constexpr std::string_view ControlType = "ControlType";
inline constexpr std::string_view AmbientSound = "AmbientSound";
inline constexpr std::string_view Shaft = "Shaft";
inline constexpr std::string_view AmplifyColor = "amplifyColor";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Resolution = "Resolution";
inline constexpr std::string_view Graphic = "graphic";
inline constexpr std::string_view Shadow = "shadow";
inline constexpr std::string_view Loaded = "Loaded";

// Parking levels.
inline constexpr std::string_view LevelNum = "LevelNum";
inline constexpr std::string_view LevelID = "LevelID";
inline constexpr std::string_view LevelXP = "LevelXP";
inline constexpr std::string_view Star = "Star";
inline constexpr std::string_view Minutes = "Minutes";
inline constexpr std::string_view Seconds = "Seconds";
inline constexpr std::string_view TotalPassed = "TotalPassed";
inline constexpr std::string_view PassedLevels = "PassedLevels";
inline constexpr std::string_view TotalFailed = "TotalFailed";
inline constexpr std::string_view TotalCollisions = "TotalCollisions";

// Player profile.
inline constexpr std::string_view StartMenu = "StartMenu";
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr std::string_view PlayerAge = "PlayerAge";
inline constexpr std::string_view PlayerCar = "PlayerCar";
inline constexpr std::string_view AvatarID = "AvatarID";
inline constexpr std::string_view ProfileName = "namapro";

/// "Car" + 2 → "Car2".
inline std::string compose(std::string_view literal, int n) {
  return std::string(literal) + std::to_string(n);
}
/// Vehicle 2, "Ring", item 5 → "2Ring5".
inline std::string compose(int vehicle, std::string_view stem, int item) {
  return std::to_string(vehicle) + std::string(stem) + std::to_string(item);
}
/// Vehicle 2, "RingID" → "2RingID".
inline std::string compose(int vehicle, std::string_view selected) {
  return std::to_string(vehicle) + std::string(selected);
}

}  // namespace bus::keys
