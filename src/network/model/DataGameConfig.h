#pragma once

#include <cstdint>
#include <memory>

#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"

// The per-game timings and switches of the game-configuration push, all in
// whole seconds. A duration the push leaves out arrives as -1 and is kept as
// it is: the readers decide what a negative value means.
namespace Orvane::Core::Model {

// Tien Len, both variants.
class TLMNConfig : public ModelObject {
 public:
  std::int32_t giveUpSeconds = 0;   // turnSeconds
  std::int32_t restartSeconds = 0;  // finishToRestartSeconds
  bool enableContinue = false;
  bool enableReady = false;

  ORVANE_MEMBERS(TLMNConfig, ModelObject,
                 ORVANE_PROPERTY(giveUpSeconds),
                 ORVANE_PROPERTY(restartSeconds),
                 ORVANE_PROPERTY(enableContinue),
                 ORVANE_PROPERTY(enableReady))

  TLMNConfig() = default;
};

class PhomConfig : public ModelObject {
 public:
  std::int32_t pickOrTakeTurnSeconds = 0;
  std::int32_t throwTurnSeconds = 0;
  std::int32_t revealPhomTurnSeconds = 0;
  std::int32_t sendCardSeconds = 0;
  std::int32_t restartSeconds = 0;
  bool enableContinue = false;
  bool enableReady = false;

  ORVANE_MEMBERS(PhomConfig, ModelObject,
                 ORVANE_PROPERTY(pickOrTakeTurnSeconds),
                 ORVANE_PROPERTY(throwTurnSeconds),
                 ORVANE_PROPERTY(revealPhomTurnSeconds),
                 ORVANE_PROPERTY(sendCardSeconds),
                 ORVANE_PROPERTY(restartSeconds),
                 ORVANE_PROPERTY(enableContinue),
                 ORVANE_PROPERTY(enableReady))

  PhomConfig() = default;
};

class SamConfig : public ModelObject {
 public:
  std::int32_t announceSamSeconds = 0;
  std::int32_t giveUpSeconds = 0;  // turnSeconds
  std::int32_t restartSeconds = 0;
  bool enableContinue = false;
  bool enableReady = false;

  ORVANE_MEMBERS(SamConfig, ModelObject,
                 ORVANE_PROPERTY(announceSamSeconds),
                 ORVANE_PROPERTY(giveUpSeconds),
                 ORVANE_PROPERTY(restartSeconds),
                 ORVANE_PROPERTY(enableContinue),
                 ORVANE_PROPERTY(enableReady))

  SamConfig() = default;
};

class LiengConfig : public ModelObject {
 public:
  std::int32_t turnTimeSeconds = 0;  // turnSeconds
  std::int32_t finishToRestartSeconds = 0;
  bool enableContinue = false;

  ORVANE_MEMBERS(LiengConfig, ModelObject,
                 ORVANE_PROPERTY(turnTimeSeconds),
                 ORVANE_PROPERTY(finishToRestartSeconds),
                 ORVANE_PROPERTY(enableContinue))

  LiengConfig() = default;
};

// Ba Cay.
class BacayConfig : public ModelObject {
 public:
  std::int32_t dealToFinishSeconds = 0;
  std::int32_t betToDealSeconds = 0;
  std::int32_t finishToRestartSeconds = 0;
  std::int32_t selectChuongSeconds = 0;  // the banker selection
  std::int32_t startGameSeconds = 0;     // not on the wire: stays 0
  bool enableContinue = false;

  ORVANE_MEMBERS(BacayConfig, ModelObject,
                 ORVANE_PROPERTY(dealToFinishSeconds),
                 ORVANE_PROPERTY(betToDealSeconds),
                 ORVANE_PROPERTY(finishToRestartSeconds),
                 ORVANE_PROPERTY(selectChuongSeconds),
                 ORVANE_PROPERTY(startGameSeconds),
                 ORVANE_PROPERTY(enableContinue))

  BacayConfig() = default;
};

// Xoc Dia.
class OEConfig : public ModelObject {
 public:
  std::int32_t startToBetSeconds = 0;
  std::int32_t betSeconds = 0;
  std::int32_t masterTimeSeconds = 0;  // the wait for the banker's decision
  std::int32_t finishToRestartSeconds = 0;
  bool enableContinue = false;

  ORVANE_MEMBERS(OEConfig, ModelObject,
                 ORVANE_PROPERTY(startToBetSeconds),
                 ORVANE_PROPERTY(betSeconds),
                 ORVANE_PROPERTY(masterTimeSeconds),
                 ORVANE_PROPERTY(finishToRestartSeconds),
                 ORVANE_PROPERTY(enableContinue))

  OEConfig() = default;
};

// Tai Xiu.
class TaixiuConfig : public ModelObject {
 public:
  std::int32_t startToFinishSeconds = 0;
  std::int32_t finishToRestartSeconds = 0;
  bool enableContinue = false;  // not on the wire: stays false

  ORVANE_MEMBERS(TaixiuConfig, ModelObject,
                 ORVANE_PROPERTY(startToFinishSeconds),
                 ORVANE_PROPERTY(finishToRestartSeconds),
                 ORVANE_PROPERTY(enableContinue))

  TaixiuConfig() = default;
};

// Mau Binh.
class MauBinhConfig : public ModelObject {
 public:
  std::int32_t playSeconds = 0;
  std::int32_t finishToRestartSeconds = 0;
  bool enableContinue = false;  // not on the wire: stays false
  bool enableReady = false;     // true: the ready dialog; false: the plain countdown

  ORVANE_MEMBERS(MauBinhConfig, ModelObject,
                 ORVANE_PROPERTY(playSeconds),
                 ORVANE_PROPERTY(finishToRestartSeconds),
                 ORVANE_PROPERTY(enableContinue),
                 ORVANE_PROPERTY(enableReady))

  MauBinhConfig() = default;
};

// The whole configuration push. A fresh bundle replaces the previous one on
// every push; a table keeps the per-game object it took when it started.
class DataGameConfig : public DataModel {
 public:
  std::shared_ptr<PhomConfig> phomConfig;
  std::shared_ptr<SamConfig> samConfig;
  std::shared_ptr<TLMNConfig> tlmnConfig;
  std::shared_ptr<BacayConfig> bacayConfig;
  std::shared_ptr<LiengConfig> liengConfig;
  std::shared_ptr<TaixiuConfig> txConfig;
  std::shared_ptr<OEConfig> oeConfig;
  std::shared_ptr<MauBinhConfig> mauBinhConfig;
  std::int32_t startGameCountdownSeconds = 0;
  std::int32_t transferFeePercent = 0;  // a negative value is shown as 0

  ORVANE_MEMBERS(DataGameConfig, DataModel,
                 ORVANE_PROPERTY(phomConfig),
                 ORVANE_PROPERTY(samConfig),
                 ORVANE_PROPERTY(tlmnConfig),
                 ORVANE_PROPERTY(bacayConfig),
                 ORVANE_PROPERTY(liengConfig),
                 ORVANE_PROPERTY(txConfig),
                 ORVANE_PROPERTY(oeConfig),
                 ORVANE_PROPERTY(mauBinhConfig),
                 ORVANE_PROPERTY(startGameCountdownSeconds),
                 ORVANE_PROPERTY(transferFeePercent))

  DataGameConfig() = default;
};

}  // namespace Orvane::Core::Model
