#pragma once
// The template behind every process-wide object of the client. The instance is created on the
// first GetInstance with a plain default construction, then Ini runs once; it lives until the
// process ends (it is never destroyed, so no exit-time ordering between singletons can bite).

template <typename T>
class Singleton {
public:
    static T* GetInstance() {
        static T* const instance = create();
        return instance;
    }

    virtual void Ini() {}

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    static T* create() {
        T* instance = new T();
        instance->Ini();
        return instance;
    }
};
