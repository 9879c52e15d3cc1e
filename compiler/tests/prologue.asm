global _start
print_number:
    push rbp
    mov rbp, rsp
    sub rsp, 168
    mov rsi, -1
    mov rcx, 10
    mov rax, rbx
    neg rax
    cmovs rax, rbx
l1:
    dec rsi
    mov rdx, 0
    div rcx
    add rdx, '0'
    mov qword[rbp+8*rsi], rdx
    cmp rax, 0
    jne l1

    mov qword[rbp+8*rsi-8], '-'
    sar rbx, 63
    mov rdx, rsi
    add rdx, rbx
    mov qword[rbp-8], `\n` 
    mov rax, 1
    mov rdi, 1
    lea rsi, [rbp+8*rdx]
    neg rdx
    imul rdx, 8
    syscall
    leave
    ret
_start:
