// certstore.exe: trusts a certificate authority inside the Wine prefix it runs in, or takes the
// trust back, for the end-to-end tests of the catalogue download. Only that prefix's machine
// root store changes; the host's own trust store is never touched.
//
//   certstore add FILE.der | certstore remove FILE.der      exit 0 on success, 1 on failure
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

bool readFile(const wchar_t* path, std::string& out) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    CloseHandle(f);
    return !out.empty();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || (std::wcscmp(argv[1], L"add") != 0 && std::wcscmp(argv[1], L"remove") != 0)) {
        std::fputs("usage: certstore add|remove FILE.der\n", stderr);
        return 2;
    }
    std::string der;
    if (!readFile(argv[2], der)) return 1;
    PCCERT_CONTEXT cert = CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                       static_cast<DWORD>(der.size()));
    if (!cert) return 1;
    // The registry half of the machine's root store: Wine's whole "Root" system store takes an
    // addition for good but forgets a deletion when it closes.
    HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    bool ok = false;
    if (root) {
        if (std::wcscmp(argv[1], L"add") == 0) {
            ok = CertAddCertificateContextToStore(root, cert, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
        } else {
            PCCERT_CONTEXT found =
                CertFindCertificateInStore(root, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, cert, nullptr);
            ok = found && CertDeleteCertificateFromStore(found);  // frees `found`
        }
        CertCloseStore(root, 0);
    }
    CertFreeCertificateContext(cert);
    return ok ? 0 : 1;
}
