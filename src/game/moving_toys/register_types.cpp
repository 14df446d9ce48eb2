/*
 * Registers the moving toys with the type registry under string names and ties the save data types
 * of the car and the robot to the functions that read them from JSON. The robot's animator
 * settings and functions are added as kinds of a common base.
 */
#include "core/types/type_registry.h"
#include "game/moving_toys/moving_robot_follow.h"
#include "game/moving_toys/remote_car.h"

namespace dv::game {

void registerMovingToysTypes(TypeRegistry& types) {
    types.add<RemoteCar>("RemoteCar");
    SaveDataConverter::add(SaveDataType::RemoteCar, RemoteCarSaveData::ReadFromJObject);

    using Robot = MovingRobot;
    types.add<Robot>("MovingRobot");
    types.add<Robot::RobotPath>("RobotPath");
    SaveDataConverter::add(SaveDataType::MovingRobot, MovingRobotSaveData::ReadFromJObject);
    using Animator = Robot::IMovingRobotFunctionAnimatorSettings;
    // The first template argument is the base that a kind is listed under, the second the concrete
    // class that its name stands for.
    types.addKind<Animator, Robot::MovingRobotFunctionAnimatorSettingsNone>("None");
    types.addKind<Animator, Robot::MovingRobotFunctionAnimatorSettingsDefault>("Default");
    types.addKind<Animator, Robot::MovingRobotFunctionTweenSettings>("Tween");
    using Function = Robot::MovingRobotFunction;
    types.addKind<Function, Robot::Idle>("Idle");
    types.addKind<Function, Robot::Follow>("Follow");
    types.addKind<Function, Robot::Cleaning>("Cleaning");
    types.addKind<Function, Robot::MusicPlayer>("MusicPlayer");
    types.addKind<Function, Robot::GasMask>("GasMask");
    types.addKind<Function, Robot::Defibrillator>("Defibrillator");
    types.addKind<Function, Robot::ClothingHandler>("ClothingHandler");
}

} // namespace dv::game
