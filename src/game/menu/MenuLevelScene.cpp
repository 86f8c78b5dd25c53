/*
 * Registers MenuLevelScene with the component registry during static initialisation.
 */
#include "game/menu/MenuLevelScene.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/util/GameRegistration.hpp"

static const Zelvorn::GameRegistration kMenuLevelSceneRegistration{
    engine::ComponentRegistry::Register<Zelvorn::MenuLevelScene>};
