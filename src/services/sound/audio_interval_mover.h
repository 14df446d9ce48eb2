#pragma once

namespace dv::services {

/// A level from 0 to 1 that moves towards its target at a fixed rate. It counts in whole numbers, so that a fade ends
/// exactly.
class AudioIntervalMover {
public:
    /// It starts at 1. `time` is the seconds for the whole way.
    explicit AudioIntervalMover(int max = 100'000, float time = 0.3f, bool clamp = true)
        : m_MaxIntValue(max), m_Cur(max), m_Target(max), m_Time(time), m_Clamp(clamp) {}

    void SetTime(float time) { m_Time = time; }
    /// Jumps there.
    void SetInitial(float value) { m_Cur = m_Target = toInt(value); }
    /// Fades there.
    void Set(float value) { m_Target = std::clamp(toInt(value), 0, m_MaxIntValue); }
    /// False if it was at its target already.
    bool Move(float delta);

    float Get() const { return static_cast<float>(m_Cur) / static_cast<float>(m_MaxIntValue); }
    int GetInt() const { return m_Cur; }
    int GetTarget() const { return m_Target; }

private:
    int toInt(float value) const;

    int m_MaxIntValue;
    int m_Cur;
    int m_Target;
    float m_Time;
    bool m_Clamp;
};

} // namespace dv::services
