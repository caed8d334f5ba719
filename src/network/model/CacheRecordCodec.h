#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/json/JsonUtil.h"
#include "foundation/storage/CacheObjectRegistry.h"
#include "network/model/AbstractData.h"

namespace Orvane::Core::Model {

// The cache codec of a record class: its serialisation form as UTF-8 JSON
// text, restored by name into the class registered for the key (never a
// class named by the stored bytes).
//
//   RegisterCacheRecord<AppSessionLogin>("SessionLogin");
template <class T>
Utils::Storage::CacheObjectCodec CacheRecordCodec() {
  return Utils::Storage::CacheObjectCodec::For<T>(
      T::StaticClassInfo().Name(),
      [](const T& record) {
        SerializationInfo info;
        record.GetObjectData(info);
        return Utils::JsonUtil::Serialize(info.ToJson());
      },
      [](std::string_view bytes, std::string& error) -> std::shared_ptr<T> {
        std::optional<Json> json = Utils::JsonUtil::Deserialize(bytes);
        std::optional<SerializationInfo> info;
        if (json) info = SerializationInfo::FromJson(std::move(*json));
        if (!info) {
          error = "not a JSON object";
          return nullptr;
        }
        return Restore<T>(*info, error);
      });
}

template <class T>
void RegisterCacheRecord(const std::string& key,
                         Utils::Storage::CacheObjectRegistry& registry = Utils::Storage::CacheObjectRegistry::Default()) {
  registry.Register(key, CacheRecordCodec<T>());
}

}  // namespace Orvane::Core::Model
