#include "engine/platform/android/JniHelper.h"

namespace engine {

namespace {
JavaVM* storedVM = nullptr;
}

void JniHelper::setJavaVM(JavaVM* vm) {
    storedVM = vm;
}

JavaVM* JniHelper::javaVM() {
    return storedVM;
}

JNIEnv* JniHelper::env() {
    if (!storedVM) {
        return nullptr;
    }
    void* env = nullptr;
    const jint status = storedVM->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status == JNI_EDETACHED &&
        storedVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* jniEnv = env();
    if (!jniEnv) {
        return false;
    }
    jclass classID = jniEnv->FindClass(className);
    if (!classID) {
        clearPendingException(jniEnv);
        return false;
    }
    jmethodID methodID = jniEnv->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        clearPendingException(jniEnv);
        jniEnv->DeleteLocalRef(classID);
        return false;
    }
    info = {jniEnv, classID, methodID};
    return true;
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, jobject object, const char* methodName,
                              const char* signature) {
    JNIEnv* jniEnv = env();
    if (!jniEnv || !object) {
        return false;
    }
    jclass classID = jniEnv->GetObjectClass(object);
    jmethodID methodID = jniEnv->GetMethodID(classID, methodName, signature);
    if (!methodID) {
        clearPendingException(jniEnv);
        jniEnv->DeleteLocalRef(classID);
        return false;
    }
    info = {jniEnv, classID, methodID};
    return true;
}

bool JniHelper::clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearPendingException(env);
        return {};
    }
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

} // namespace engine
